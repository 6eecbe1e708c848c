#pragma once
// The little of a component framework the driver object stands on: an owner
// that frees what it owns, the designing and loading states, and the hook
// that runs once loading is over.

#include <vector>

namespace Vant {

class TComponent {
public:
    explicit TComponent(TComponent* AOwner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    bool Designing() const { return FDesigning; }
    bool Loading() const { return FLoading; }
    void SetDesigning(bool Value) { FDesigning = Value; }

    // Settings are applied between the two; EndLoading ends the loading state
    // and runs Loaded.
    void BeginLoading() { FLoading = true; }
    void EndLoading();

protected:
    // Runs after loading; an override calls the inherited one first.
    virtual void Loaded() { FLoading = false; }

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;  // owned, freed with the owner
    bool FDesigning = false;
    bool FLoading = false;
};

}  // namespace Vant
