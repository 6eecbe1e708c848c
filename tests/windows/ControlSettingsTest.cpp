// The control's saved settings through the registered library, as a
// container loads them: a stream, a storage and a property bag are each
// taken whole or not at all, what saves loads again, and no value read sets
// any setting but its own. No printer is needed: the one connection a load
// asks for is to a port that is not there.

#include <string>
#include <vector>

#include "ComClient.h"
#include "SavedSettings.h"

namespace Vant {
namespace {

// "Неверное значение настройки в потоке настроек: " and the setting's name.
const std::wstring BadValue = L"\x041D\x0435\x0432\x0435\x0440\x043D\x043E\x0435 \x0437\x043D\x0430\x0447\x0435\x043D"
                              L"\x0438\x0435 \x043D\x0430\x0441\x0442\x0440\x043E\x0439\x043A\x0438 \x0432 \x043F"
                              L"\x043E\x0442\x043E\x043A\x0435 \x043D\x0430\x0441\x0442\x0440\x043E\x0435\x043A: ";
// "Пароль связи длиннее 255 символов не сохраняется в настройках и не читается из них".
const std::wstring TooLong =
    L"\x041F\x0430\x0440\x043E\x043B\x044C \x0441\x0432\x044F\x0437\x0438 \x0434\x043B\x0438\x043D\x043D\x0435\x0435 "
    L"255 \x0441\x0438\x043C\x0432\x043E\x043B\x043E\x0432 \x043D\x0435 \x0441\x043E\x0445\x0440\x0430\x043D\x044F"
    L"\x0435\x0442\x0441\x044F \x0432 \x043D\x0430\x0441\x0442\x0440\x043E\x0439\x043A\x0430\x0445 \x0438 \x043D"
    L"\x0435 \x0447\x0438\x0442\x0430\x0435\x0442\x0441\x044F \x0438\x0437 \x043D\x0438\x0445";
constexpr size_t LongestPassword = 255;

// One setting as a line of the stream and as a value of the bag.
struct TSetting {
    std::wstring Name, Value;
};

class ControlSettings : public TComClient {
protected:
    const CLSID& ClassId() const override { return CLSID_VantrelFPrtX; }

    void SetUp() override
    {
        TComClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Control = NewControl();
    }
    void TearDown() override
    {
        Control = {};
        TComClient::TearDown();
    }

    static TComPtr<IVantrelFPrtX10> NewControl()
    {
        TComPtr<IVantrelFPrtX10> Made;
        EXPECT_EQ(CoCreateInstance(CLSID_VantrelFPrtX, nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrtX10,
                                   reinterpret_cast<void**>(Made.Out())),
                  S_OK);
        return Made;
    }

    // Every setting off its default and off every value the loads below bring.
    void Preset()
    {
        ASSERT_EQ(Control->put_PortNum(2), S_OK);
        ASSERT_EQ(Control->put_BaudRate(57600), S_OK);
        ASSERT_EQ(PutPassword(Control.Get(), L"5555"), S_OK);
        ASSERT_EQ(Control->put_InternalTimeout(800), S_OK);
        ASSERT_EQ(Control->put_ExternalTimeout(40000), S_OK);
        ASSERT_EQ(Control->put_RetryOperation(VARIANT_TRUE), S_OK);
        ASSERT_EQ(Control->put_BorderSize(4), S_OK);
        ASSERT_EQ(Everything(Control.Get()), PresetSeen);
    }
    static constexpr const wchar_t* PresetSeen = L"- 2 57600 5555 800 40000 R-- 4 S";

    static HRESULT PutPassword(IVantrelFPrtX10* Object, const std::wstring& Value)
    {
        const TBStr Text(SysAllocStringLen(Value.data(), UINT(Value.size())));
        return Object->put_Password(Text.Get());
    }

    // The text Object saves in a stream.
    static std::string Saved(IVantrelFPrtX10* Object)
    {
        TComPtr<IStream> Stream = SavedStream(Object);
        uint32_t Size = 0;
        Stream->Read(&Size, sizeof Size, nullptr);
        std::string Text(Size, '\0');
        Stream->Read(Text.data(), Size, nullptr);
        return Text;
    }

    // Everything a load could change, as one line. CancelException and
    // SpecialDecoding are no members of the interfaces: only what the control
    // saves shows them.
    static std::wstring Everything(IVantrelFPrtX10* Object)
    {
        VARIANT_BOOL Active = 0, Retry = 0, Shown = 0;
        LONG Port = 0, Baud = 0, Internal = 0, External = 0, Border = 0;
        BSTR Password = nullptr;
        EXPECT_EQ(Object->get_Active(&Active), S_OK);
        EXPECT_EQ(Object->get_PortNum(&Port), S_OK);
        EXPECT_EQ(Object->get_BaudRate(&Baud), S_OK);
        EXPECT_EQ(Object->get_Password(&Password), S_OK);
        EXPECT_EQ(Object->get_InternalTimeout(&Internal), S_OK);
        EXPECT_EQ(Object->get_ExternalTimeout(&External), S_OK);
        EXPECT_EQ(Object->get_RetryOperation(&Retry), S_OK);
        const std::string Text = Saved(Object);
        const bool Cancel = Text.find("\nCancelException=True\n") != Text.npos;
        const bool Special = Text.find("\nSpecialDecoding=True\n") != Text.npos;
        EXPECT_EQ(Object->get_BorderSize(&Border), S_OK);
        EXPECT_EQ(Object->get_ShowState(&Shown), S_OK);
        const auto N = [](LONG V) { return std::to_wstring(V); };
        return std::wstring(Active ? L"A " : L"- ") + N(Port) + L" " + N(Baud) + L" " + Taken(Password) + L" " +
               N(Internal) + L" " + N(External) + L" " + (Retry ? L"R" : L"-") + (Cancel ? L"C" : L"-") +
               (Special ? L"S" : L"-") + L" " + N(Border) + (Shown ? L" S" : L" -");
    }

    // Each setting once, off the preset's values; the password in the clear,
    // as an older form holds it.
    static std::vector<TSetting> Good()
    {
        return {{L"Active", L"False"},         {L"BorderSize", L"3"},
                {L"ShowState", L"False"},      {L"PortNum", L"7"},
                {L"BaudRate", L"19200"},       {L"Password", L"4321"},
                {L"InternalTimeout", L"700"},  {L"ExternalTimeout", L"45000"},
                {L"RetryOperation", L"False"}, {L"CancelException", L"True"},
                {L"SpecialDecoding", L"True"}};
    }
    static constexpr const wchar_t* GoodSeen = L"- 7 19200 4321 700 45000 -CS 3 -";

    static std::string StreamText(const std::vector<TSetting>& Settings)
    {
        std::wstring Text;
        for (const TSetting& S : Settings) Text += S.Name + L"=" + S.Value + L"\n";
        return std::string(Text.begin(), Text.end());  // ASCII
    }

    // The three ways a container loads the control.
    enum TWay { wStream, wStorage, wBag };
    static constexpr TWay Ways[] = {wStream, wStorage, wBag};

    static HRESULT Load(IVantrelFPrtX10* Object, TWay Way, const std::vector<TSetting>& Settings)
    {
        if (Way == wBag) {
            TBag Bag;
            for (const TSetting& S : Settings) Bag.Values[S.Name] = S.Value;
            TComPtr<IPersistPropertyBag> Persist;
            EXPECT_EQ(Object->QueryInterface(IID_IPersistPropertyBag, Persist.OutVoid()), S_OK);
            return Persist->Load(&Bag, nullptr);
        }
        TComPtr<IStream> Stream = StreamOf(StreamText(Settings));
        if (Way == wStream) {
            TComPtr<IPersistStreamInit> Persist;
            EXPECT_EQ(Object->QueryInterface(IID_IPersistStreamInit, Persist.OutVoid()), S_OK);
            return Persist->Load(Stream.Get());
        }
        TComPtr<ILockBytes> Bytes;
        TComPtr<IStorage> Storage;
        TComPtr<IStream> Contents;
        EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, Bytes.Out()), S_OK);
        EXPECT_EQ(StgCreateDocfileOnILockBytes(Bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                               Storage.Out()),
                  S_OK);
        EXPECT_EQ(Storage->CreateStream(L"CONTENTS", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                        Contents.Out()),
                  S_OK);
        ULARGE_INTEGER All;
        All.QuadPart = ~0ull;
        EXPECT_EQ(Stream->CopyTo(Contents.Get(), All, nullptr, nullptr), S_OK);
        Contents = {};
        TComPtr<IPersistStorage> Persist;
        EXPECT_EQ(Object->QueryInterface(IID_IPersistStorage, Persist.OutVoid()), S_OK);
        return Persist->Load(Storage.Get());
    }

    // Saves Object in a stream (or a bag) and loads what was saved into Into.
    static HRESULT SaveInto(IVantrelFPrtX10* Object, bool InBag, IVantrelFPrtX10* Into)
    {
        if (InBag) {
            TBag Bag;
            TComPtr<IPersistPropertyBag> Saving, Loading;
            EXPECT_EQ(Object->QueryInterface(IID_IPersistPropertyBag, Saving.OutVoid()), S_OK);
            if (const HRESULT Saved = Saving->Save(&Bag, TRUE, TRUE); FAILED(Saved)) return Saved;
            EXPECT_EQ(Into->QueryInterface(IID_IPersistPropertyBag, Loading.OutVoid()), S_OK);
            return Loading->Load(&Bag, nullptr);
        }
        TComPtr<IStream> Stream;
        EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, Stream.Out()), S_OK);
        TComPtr<IPersistStreamInit> Saving, Loading;
        EXPECT_EQ(Object->QueryInterface(IID_IPersistStreamInit, Saving.OutVoid()), S_OK);
        // Not SavedStream: the refusal of the save is the result here.
        if (const HRESULT Saved = Saving->Save(Stream.Get(), TRUE); FAILED(Saved)) return Saved;
        const LARGE_INTEGER Start{};
        Stream->Seek(Start, STREAM_SEEK_SET, nullptr);
        EXPECT_EQ(Into->QueryInterface(IID_IPersistStreamInit, Loading.OutVoid()), S_OK);
        return Loading->Load(Stream.Get());
    }

    TComPtr<IVantrelFPrtX10> Control;
};

TEST_F(ControlSettings, EachWayTakesEverySettingItHolds)
{
    for (const TWay Way : Ways) {
        TComPtr<IVantrelFPrtX10> Fresh = NewControl();
        ASSERT_EQ(Load(Fresh.Get(), Way, Good()), S_OK) << Way;
        EXPECT_EQ(Everything(Fresh.Get()), GoodSeen) << Way;
    }
}

TEST_F(ControlSettings, ARefusedValueAnywhereLeavesEverySettingAsItWas)
{
    Preset();
    // One refused value of each setting: by the control, by the stream's
    // rules or by the driver's setter.
    const std::vector<TSetting> Refused = {
        {L"Active", L"yes"},
        {L"BorderSize", L"-1"},
        {L"ShowState", L"maybe"},
        {L"PortNum", L"25"},
        {L"BaudRate", L"12345"},
        {L"BaudRate", L"19201"},  // a flipped bit in a saved speed
        {L"Password", std::wstring(LongestPassword + 1, L'1')},
        {L"ProtectedPassword", L"ABC"},  // damaged: no protected password has an odd length
        {L"InternalTimeout", L"-1"},
        {L"ExternalTimeout", L"-5"},
        {L"RetryOperation", L"1"},
        {L"CancelException", L""},
        {L"SpecialDecoding", L"T"},
    };
    const std::vector<TSetting> Settings = Good();
    for (const TWay Way : Ways)
        for (const TSetting& Bad : Refused) {
            // In a bag the control reads each name in its own order: one place
            // is every place.
            const size_t Places = Way == wBag ? 1 : Settings.size() + 1;
            for (size_t At = 0; At < Places; ++At) {
                std::vector<TSetting> Loaded = Settings;
                if (Way == wBag) std::erase_if(Loaded, [&](const TSetting& S) { return S.Name == Bad.Name; });
                Loaded.insert(Loaded.begin() + ptrdiff_t(At), Bad);
                SCOPED_TRACE(testing::Message() << "way " << Way << ", " << StreamText(Loaded));
                EXPECT_EQ(Load(Control.Get(), Way, Loaded), E_UNEXPECTED);
                EXPECT_EQ(Everything(Control.Get()), PresetSeen);
            }
        }
}

TEST_F(ControlSettings, AConnectionThatFailsAfterLoadingLeavesEverySettingAsItWas)
{
    Preset();
    std::vector<TSetting> Settings = Good();
    Settings[0].Value = L"True";
    Settings[3].Value = L"24";  // no such port here
    for (const TWay Way : Ways) {
        EXPECT_EQ(Load(Control.Get(), Way, Settings), E_UNEXPECTED) << Way;
        EXPECT_EQ(Everything(Control.Get()), PresetSeen) << Way;
    }
}

TEST_F(ControlSettings, TheLongestPasswordThatSavesLoadsAgainAndOneMoreIsRefusedAtSave)
{
    const std::wstring Longest(LongestPassword, L'\x0449');  // two bytes each in UTF-8
    for (const bool InBag : {false, true}) {
        SCOPED_TRACE(InBag ? "bag" : "stream");
        ASSERT_EQ(PutPassword(Control.Get(), Longest), S_OK);
        TComPtr<IVantrelFPrtX10> Into = NewControl();
        ASSERT_EQ(SaveInto(Control.Get(), InBag, Into.Get()), S_OK);
        BSTR Read = nullptr;
        ASSERT_EQ(Into->get_Password(&Read), S_OK);
        EXPECT_EQ(Taken(Read), Longest);

        // One more is stored, as without a connection any value is, but not saved.
        ASSERT_EQ(PutPassword(Control.Get(), Longest + L"\x0449"), S_OK);
        TComPtr<IVantrelFPrtX10> Other = NewControl();
        EXPECT_EQ(SaveInto(Control.Get(), InBag, Other.Get()), E_UNEXPECTED);
        EXPECT_EQ(ErrorInfo().Description, TooLong);
    }
    // Nor loaded, however long.
    Preset();
    for (const size_t Length : {LongestPassword + 1, size_t(10'000'000)}) {
        EXPECT_EQ(Load(Control.Get(), wBag, {{L"PortNum", L"7"}, {L"Password", std::wstring(Length, L'1')}}),
                  E_UNEXPECTED);
        EXPECT_EQ(ErrorInfo().Description, TooLong);
        EXPECT_EQ(Everything(Control.Get()), PresetSeen);
    }
}

TEST_F(ControlSettings, NoValueSetsAnotherSetting)
{
    Preset();
    // Each of the bag's names with a value that, carried into a stream's
    // line, would begin another: a line break, a CR or a NUL.
    std::vector<TSetting> Names = Good();
    Names.push_back({L"ProtectedPassword", L"00"});
    for (const TSetting& Setting : Names)
        for (const wchar_t Breaking : {L'\n', L'\r', L'\0'}) {
            const std::wstring Value = Setting.Value + Breaking + L"Password=9999";
            SCOPED_TRACE(testing::Message() << Setting.Name << " char " << int(Breaking));
            EXPECT_EQ(Load(Control.Get(), wBag, {{Setting.Name, Value}}), E_UNEXPECTED);
            EXPECT_EQ(ErrorInfo().Description, BadValue + Setting.Name);
            EXPECT_EQ(Everything(Control.Get()), PresetSeen);
        }
    EXPECT_EQ(Load(Control.Get(), wBag, {{L"Password", std::wstring(L"12\0 34", 6)}}), E_UNEXPECTED);
    EXPECT_EQ(Everything(Control.Get()), PresetSeen);

    // A separator after the first is the value's own, and means nothing more.
    for (const TWay Way : Ways) {
        ASSERT_EQ(Load(Control.Get(), Way, {{L"Password", L"12=34"}, {L"PortNum", L"7"}}), S_OK) << Way;
        EXPECT_EQ(Everything(Control.Get()), L"- 7 57600 12=34 800 40000 R-- 4 S") << Way;
    }
}

}  // namespace
}  // namespace Vant
