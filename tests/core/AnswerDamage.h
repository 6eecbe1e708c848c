#pragma once
// The ways the damage sweeps spoil an answer of the simulated printer, each
// at one byte: two bit flips, the byte dropped or doubled, or the answer cut
// after it.

#include <cstddef>

#include "SimPrinter.h"

namespace Vant::Test {

struct TAnswerDamage {
    const char* Name;
    Sim::TDamage Damage;
    bool Cut;

    // This damage at byte Index of the answer Fault shapes.
    void ApplyAt(Sim::TFault& Fault, size_t Index) const
    {
        if (Cut) {
            Fault.CutAfter = Index + 1;
            return;
        }
        Sim::TDamage At = Damage;
        At.Index = Index;
        Fault.Damages = {At};
    }
};

inline const TAnswerDamage AnswerDamages[] = {
    {"flip 01", {.Kind = Sim::TDamageKind::Flip, .Value = 0x01}, false},
    {"flip 20", {.Kind = Sim::TDamageKind::Flip, .Value = 0x20}, false},
    {"drop", {.Kind = Sim::TDamageKind::Drop}, false},
    {"duplicate", {.Kind = Sim::TDamageKind::Duplicate}, false},
    {"cut after", {}, true},
};

}  // namespace Vant::Test
