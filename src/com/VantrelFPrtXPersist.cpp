// The control's settings saved with a container's form and read back: in a
// stream, a 32-bit byte count and the settings text; in a property bag, each
// setting by its name as text. The text is the driver's settings stream with
// the window control's own lines (Active, BorderSize, ShowState) in front.
// The link password is only ever there in protected form. A load takes all
// of it or, when anything in it is refused or the connection it asks for
// fails, none: the control keeps the settings it had.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "MessageTable.h"
#include "VantrelFPrtX.h"

namespace Vant {

namespace {

// The window control's own settings, with its defaults: a setting at its
// default is not written.
constexpr std::string_view ActiveName = "Active", BorderSizeName = "BorderSize", ShowStateName = "ShowState";
constexpr std::string_view ProtectedPasswordName = "ProtectedPassword";
constexpr int32_t DefaultBorderSize = 1;
// A stream longer than this is no stream of the control's: with the
// password's length bounded, nothing the control saves comes near it.
constexpr uint32_t MaxSettingsBytes = 64 * 1024;

struct TLine {
    std::string_view Name, Value;
};

// The lines of a stream; a line without '=' keeps its whole text as Name,
// for the driver to refuse.
std::vector<TLine> LinesOf(std::string_view Stream)
{
    std::vector<TLine> Lines;
    while (!Stream.empty()) {
        const size_t End = Stream.find('\n');
        std::string_view Line = Stream.substr(0, End);
        Stream.remove_prefix(End == std::string_view::npos ? Stream.size() : End + 1);
        if (Line.ends_with('\r')) Line.remove_suffix(1);
        if (Line.empty()) continue;
        const size_t Equals = Line.find('=');
        Lines.push_back(Equals == std::string_view::npos ? TLine{Line, {}}
                                                         : TLine{Line.substr(0, Equals), Line.substr(Equals + 1)});
    }
    return Lines;
}

std::string Joined(const std::vector<TLine>& Lines)
{
    std::string Stream;
    for (const TLine& L : Lines) {
        Stream += L.Name;
        if (L.Value.data()) Stream += std::string("=") + std::string(L.Value);
        Stream += '\n';
    }
    return Stream;
}

[[noreturn]] void RaiseBadValue(std::string_view Name)
{
    throw EBaseError(TText(MessageText(TMsg::BadSettingValue)) + u": " + TText(Name.begin(), Name.end()));
}

HRESULT ReadExactly(IStream* Stream, void* Data, ULONG Size)
{
    ULONG Read = 0;
    const HRESULT Result = Stream->Read(Data, Size, &Read);
    if (FAILED(Result)) return Result;
    return Read == Size ? S_OK : STG_E_READFAULT;
}

}  // namespace

TSettings TVantrelFPrtX::SaveSettings() const
{
    const Ui::TVantrelFPrtCtrl& Ctrl = *FWrappedCtrl;
    TSettings Stream;
    // Active is the window control's: in a designer it is wanted but not open.
    if (Ctrl.Active()) Stream += std::string(ActiveName) + "=True\n";
    if (Ctrl.BorderSize() != DefaultBorderSize)
        Stream += std::string(BorderSizeName) + "=" + std::to_string(Ctrl.BorderSize()) + "\n";
    if (!Ctrl.ShowState()) Stream += std::string(ShowStateName) + "=False\n";
    const TSettings Written = FWrappedCtrl->VantrelFPrt().WriteSettings();
    std::vector<TLine> Driver = LinesOf(Written);
    std::erase_if(Driver, [](const TLine& L) { return L.Name == ActiveName; });
    return Stream + Joined(Driver);
}

namespace {

// The window control's own settings as a stream gives them; a setting the
// stream lacks is none.
struct TOwnSettings {
    bool Active = false;
    std::optional<int32_t> Border;
    std::optional<bool> Shown;
};

// Takes the window control's lines out of Lines, each checked; the driver's
// stay, in their order.
TOwnSettings TakeOwnSettings(std::vector<TLine>& Lines)
{
    TOwnSettings Own;
    std::vector<TLine> Driver;
    for (const TLine& L : Lines) {
        if (L.Name == ActiveName) {
            const auto Value = ParseSettingBool(L.Value);
            if (!Value) RaiseBadValue(L.Name);
            Own.Active = *Value;
        } else if (L.Name == BorderSizeName) {
            Own.Border = ParseSettingInt(L.Value);
            if (!Own.Border || *Own.Border < 0) RaiseBadValue(L.Name);
        } else if (L.Name == ShowStateName) {
            Own.Shown = ParseSettingBool(L.Value);
            if (!Own.Shown) RaiseBadValue(L.Name);
        } else {
            Driver.push_back(L);
        }
    }
    Lines = std::move(Driver);
    return Own;
}

// The driver's lines read into it. A form saved on another machine or by
// another user holds a password this one cannot read: it counts as absent
// and the rest applies. A refused reading applies nothing, so reading again
// is reading once.
void ReadDriverSettings(TVantrelFPrt& Fprt, std::vector<TLine> Lines)
{
    try {
        Fprt.ReadSettings(Joined(Lines));
    } catch (const EPasswordNotUnprotected&) {
        std::erase_if(Lines, [](const TLine& L) { return L.Name == ProtectedPasswordName; });
        Fprt.ReadSettings(Joined(Lines));
    }
}

}  // namespace

void TVantrelFPrtX::LoadSettings(std::string_view Stream)
{
    // Connecting raises events, whose handler may release the control.
    const TKeepAlive Alive(*this);
    std::vector<TLine> Driver = LinesOf(Stream);
    const TOwnSettings Own = TakeOwnSettings(Driver);

    Ui::TVantrelFPrtCtrl& Ctrl = *FWrappedCtrl;
    TVantrelFPrt& Fprt = Ctrl.VantrelFPrt();
    const TSettingValues KeptDriver = Fprt.KeepSettings();
    const int32_t KeptBorder = Ctrl.BorderSize();
    const bool KeptShown = Ctrl.ShowState();
    try {
        ReadDriverSettings(Fprt, std::move(Driver));
        if (Own.Border) Ctrl.SetBorderSize(*Own.Border);
        if (Own.Shown) Ctrl.SetShowState(*Own.Shown);
        // Connects once, after loading, and never in a designer.
        if (Own.Active) {
            Ctrl.BeginLoading();
            Ctrl.SetActive(true);
            Ctrl.EndLoading();
        }
    } catch (...) {
        // The connection asked for failed, or the driver refused the stream:
        // the control keeps the settings it had, its own and its driver's.
        Fprt.PutBackSettings(KeptDriver);
        Ctrl.SetBorderSize(KeptBorder);
        Ctrl.SetShowState(KeptShown);
        throw;
    }
}

STDMETHODIMP TVantrelFPrtX::GetClassID(CLSID* ClassId)
{
    if (!OnOwnThread()) return WrongThread(ClassId);
    if (!ClassId) return E_POINTER;
    *ClassId = CLSID_VantrelFPrtX;
    return S_OK;
}

// The control does not follow its changes: a container always saves it.
STDMETHODIMP TVantrelFPrtX::IsDirty()
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::Load(LPSTREAM Stream)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Stream) return E_POINTER;
    return ComCall(&Origin(), [&]() -> HRESULT {
        uint32_t Size = 0;
        if (const HRESULT Read = ReadExactly(Stream, &Size, sizeof Size); FAILED(Read)) return Read;
        if (Size > MaxSettingsBytes) return STG_E_INVALIDHEADER;
        std::string Text(Size, '\0');
        if (const HRESULT Read = ReadExactly(Stream, Text.data(), Size); FAILED(Read)) return Read;
        LoadSettings(Text);
        return S_OK;
    });
}

STDMETHODIMP TVantrelFPrtX::Save(LPSTREAM Stream, BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Stream) return E_POINTER;
    return ComCall(&Origin(), [&]() -> HRESULT {
        const TSettings Text = SaveSettings();
        const uint32_t Size = uint32_t(Text.size());
        ULONG Written = 0;
        if (const HRESULT Wrote = Stream->Write(&Size, sizeof Size, &Written); FAILED(Wrote)) return Wrote;
        if (Written != sizeof Size) return STG_E_WRITEFAULT;
        if (const HRESULT Wrote = Stream->Write(Text.data(), Size, &Written); FAILED(Wrote)) return Wrote;
        return Written == Size ? S_OK : STG_E_WRITEFAULT;
    });
}

STDMETHODIMP TVantrelFPrtX::GetSizeMax(ULARGE_INTEGER* Size)
{
    if (!OnOwnThread()) return WrongThread(Size);
    if (!ResetOut(Size)) return E_POINTER;
    return ComCall(&Origin(), [&] { Size->QuadPart = sizeof(uint32_t) + SaveSettings().size(); });
}

// A new control starts from the settings it was made with.
STDMETHODIMP TVantrelFPrtX::InitNew()
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::Load(IPropertyBag* Bag, IErrorLog* Log)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Bag) return E_POINTER;
    return ComCall(&Origin(), [&] {
        std::vector<std::string_view> Names = {ActiveName, BorderSizeName, ShowStateName};
        for (const std::string_view Name : SettingNames())
            if (Name != ActiveName) Names.push_back(Name);
        std::string Stream;
        for (const std::string_view Name : Names) {
            const std::wstring Wide(Name.begin(), Name.end());
            VARIANT Value;
            VariantInit(&Value);
            // A bag that converts into the value frees what it holds first: an empty string, never garbage.
            V_VT(&Value) = VT_BSTR;
            V_BSTR(&Value) = nullptr;
            // A setting the bag lacks keeps its default.
            if (FAILED(Bag->Read(Wide.c_str(), &Value, Log))) continue;
            const HRESULT Changed = VariantChangeType(&Value, &Value, VARIANT_ALPHABOOL, VT_BSTR);
            if (FAILED(Changed)) {
                VariantClear(&Value);
                RaiseBadValue(Name);
            }
            const std::string Text = TextToUtf8(BStrText(V_BSTR(&Value)));
            VariantClear(&Value);
            // A value that could end its line would set another setting.
            if (!IsSettingValueText(Text)) RaiseBadValue(Name);
            Stream += std::string(Name) + "=" + Text + "\n";
        }
        LoadSettings(Stream);
    });
}

STDMETHODIMP TVantrelFPrtX::Save(IPropertyBag* Bag, BOOL, BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Bag) return E_POINTER;
    return ComCall(&Origin(), [&]() -> HRESULT {
        const TSettings Settings = SaveSettings();
        for (const TLine& L : LinesOf(Settings)) {
            const std::wstring Name(L.Name.begin(), L.Name.end());
            const TText Text = Utf8ToText(L.Value);
            VARIANT Value;
            V_VT(&Value) = VT_BSTR;
            V_BSTR(&Value) = TBStr(Text).Release();
            const HRESULT Wrote = Bag->Write(Name.c_str(), &Value);
            VariantClear(&Value);
            if (FAILED(Wrote)) return Wrote;
        }
        return S_OK;
    });
}

namespace {

// The storage's stream that holds the settings, as Save(IStream) writes them.
constexpr wchar_t ContentsStream[] = L"CONTENTS";

}  // namespace

STDMETHODIMP TVantrelFPrtX::InitNew(IStorage* Storage)
{
    if (!OnOwnThread()) return WrongThread();
    return Storage ? S_OK : E_POINTER;
}

STDMETHODIMP TVantrelFPrtX::Load(IStorage* Storage)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Storage) return E_POINTER;
    TComPtr<IStream> Stream;
    const HRESULT Opened =
        Storage->OpenStream(ContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, Stream.Out());
    if (FAILED(Opened)) return Opened;
    return Load(Stream.Get());
}

STDMETHODIMP TVantrelFPrtX::Save(IStorage* Storage, BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Storage) return E_POINTER;
    TComPtr<IStream> Stream;
    const HRESULT Made =
        Storage->CreateStream(ContentsStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, Stream.Out());
    if (FAILED(Made)) return Made;
    return Save(Stream.Get(), TRUE);
}

// The control keeps no storage open between calls.
STDMETHODIMP TVantrelFPrtX::SaveCompleted(IStorage*)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}
STDMETHODIMP TVantrelFPrtX::HandsOffStorage()
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

}  // namespace Vant
