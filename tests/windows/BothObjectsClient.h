#pragma once
// A client of either object, by the same tests: the automation object and
// the control, their connection points, and a second thread for a client
// that breaks the apartment rule, handing the object's raw pointers to a
// thread of another apartment (the process's multithreaded one) as a
// careless program does.

#include <ocidl.h>
#include <olectl.h>

#include <functional>
#include <thread>

#include "ComClient.h"
#include "EventSink.h"

namespace Vant {

const CLSID* const BothObjects[] = {&CLSID_VantrelFPrtCOM, &CLSID_VantrelFPrtX};

class TBothObjectsClient : public TComClient, public ::testing::WithParamInterface<const CLSID*> {
public:
    static std::string ObjectName(const ::testing::TestParamInfo<const CLSID*>& Info)
    {
        return IsEqualCLSID(*Info.param, CLSID_VantrelFPrtX) ? "Control" : "AutomationObject";
    }

protected:
    const CLSID& ClassId() const override { return *GetParam(); }
    bool IsControl() const { return IsEqualCLSID(ClassId(), CLSID_VantrelFPrtX); }

    TComPtr<IConnectionPoint> Point(const IID& Iid)
    {
        TComPtr<IConnectionPointContainer> Container;
        EXPECT_EQ(Fprt->QueryInterface(IID_IConnectionPointContainer, Container.OutVoid()), S_OK);
        TComPtr<IConnectionPoint> Found;
        if (Container) {
            EXPECT_EQ(Container->FindConnectionPoint(Iid, Found.Out()), S_OK);
        }
        return Found;
    }

    // Work on a second thread, to its end. The object's thread waits without
    // serving its messages, as it waits inside a member: a call that needs
    // this thread cannot finish and is no call of the apartment's own.
    static void OnAnotherThread(const std::function<void()>& Work)
    {
        std::thread Other([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            Work();
            CoUninitialize();
        });
        Other.join();
    }
};

}  // namespace Vant
