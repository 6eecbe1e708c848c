/*
 * Loads each listed picture into the slot its enum value indexes.
 */
#include "DeviceImages.h"

namespace Vant::Ui {

TDeviceImages::TDeviceImages(const TImageLoader& Load)
{
    for (const TPictureResource& R : PictureResources) {
        FImages[R.Picture] = Load(TText(R.ResName));
        if (!FImages[R.Picture]) throw EInvalidGraphic(R.ResName);
    }
}

TDeviceImages::~TDeviceImages()
{
    // An array destroys its elements last to first; this loop frees them first to last.
    for (auto& Image : FImages) Image.reset();
}

}  // namespace Vant::Ui
