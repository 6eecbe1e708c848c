#include "VantLoadImage.h"

#include <windows.h>

#include <cstdint>
#include <span>

#include "ModuleFile.h"

namespace Vant::Ui {

EResNotFound::EResNotFound(TTextView ResName) : EBaseError(u"Ресурс " + TText(ResName) + u" не найден") {}

std::unique_ptr<TJpegImage> VantLoadImage(TTextView ResName)
{
    const HMODULE Module = OwnModule();
    const TText Name(ResName);  // NUL-terminated
    // A resource of the module needs no freeing: it is mapped with the module.
    const HRSRC Info = FindResourceW(Module, reinterpret_cast<LPCWSTR>(Name.c_str()), RT_RCDATA);
    const HGLOBAL Data = Info ? LoadResource(Module, Info) : nullptr;
    const void* Bytes = Data ? LockResource(Data) : nullptr;
    if (!Bytes) throw EResNotFound(ResName);
    const std::span Jpeg(static_cast<const uint8_t*>(Bytes), SizeofResource(Module, Info));
    return std::make_unique<TJpegImage>(TJpegImage::Decode(Jpeg));
}

}  // namespace Vant::Ui
