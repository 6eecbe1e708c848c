#pragma once
// The eight device pictures of one control, decoded once when it is made
// and kept for its life: loaded in the order of PictureResources, freed in
// the same order. When picture k cannot be loaded, the error goes on and the
// pictures before it are freed: nothing is left behind.

#include <array>
#include <functional>
#include <memory>

#include "DevicePictures.h"
#include "JpegImage.h"

namespace Vant::Ui {

using TImageLoader = std::function<std::unique_ptr<TJpegImage>(TTextView ResName)>;

class TDeviceImages {
public:
    explicit TDeviceImages(const TImageLoader& Load);
    ~TDeviceImages();
    TDeviceImages(const TDeviceImages&) = delete;
    TDeviceImages& operator=(const TDeviceImages&) = delete;

    const TJpegImage& operator[](TPicture Picture) const { return *FImages[Picture]; }

private:
    std::array<std::unique_ptr<TJpegImage>, PictureResources.size()> FImages;
};

}  // namespace Vant::Ui
