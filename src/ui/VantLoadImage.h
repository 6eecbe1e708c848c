#pragma once
// The device pictures are RCDATA resources of the module that holds this
// code: the library, or a program the control is linked into.

#include <memory>

#include "Exceptions.h"
#include "JpegImage.h"

namespace Vant::Ui {

class EResNotFound : public EBaseError {
public:
    explicit EResNotFound(TTextView ResName);
};

// A new picture decoded from the RCDATA resource ResName; EResNotFound when
// there is none, EInvalidGraphic when it is no readable JPEG.
std::unique_ptr<TJpegImage> VantLoadImage(TTextView ResName);

}  // namespace Vant::Ui
