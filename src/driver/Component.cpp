#include "Component.h"

#include <algorithm>

namespace Vant {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner)
{
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent()
{
    // Owned components leave their owner's list as they go.
    while (!FComponents.empty()) delete FComponents.back();
    if (FOwner) {
        auto& Siblings = FOwner->FComponents;
        Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    }
}

void TComponent::EndLoading() { Loaded(); }

}  // namespace Vant
