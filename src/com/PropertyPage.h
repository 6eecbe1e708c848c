#pragma once
// The property page as COM sees it: an IPropertyPage over the page's form
// (TVantrelFPrtXPage in src/ui), which reaches the selected objects only
// late-bound, through IDispatch by member name, so that it serves every
// class that lists it; and the factory of a page class, which has no class
// name, no ProgID and no threading model.

#include <ole2.h>
#include <windows.h>

#include <memory>

#include "ClassFactory.h"

namespace Vant {

class TActiveXPropertyPageFactory : public TComObjectFactory {
public:
    // The description names PageClassName, the form's class.
    TActiveXPropertyPageFactory(TComServer& AServer, const CLSID& AClassId, const wchar_t* PageClassName);

protected:
    TComPtr<IUnknown> CreateObject(IUnknown* Outer) override;
};

// The factory of the library's one page.
std::unique_ptr<TComObjectFactory> NewVantrelFPrtXPageFactory(TComServer& Server);

}  // namespace Vant
