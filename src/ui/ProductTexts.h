// The library's texts that its version resource carries, and that the about
// box and the property page show. For the resource compiler as well as for
// C++: plain macros.
#pragma once
#define VANT_COMPANY_NAME "Kelmora"
#define VANT_PRODUCT_NAME "Драйвер фискальных регистраторов Vantrel"
#define VANT_FILE_DESCRIPTION "COM-библиотека управления фискальными регистраторами Vantrel"
#define VANT_LEGAL_COPYRIGHT "© Kelmora"
#define VANT_FILE_NAME "VantFPrtX.ocx"
// The maker's page, which the about box and the property page show and
// open: fixed by the build, never a text that could have been changed on
// the way.
#define VANT_MAKER_ADDRESS "https://kelmora.example/vantrel"

#ifndef RC_INVOKED
#include <string_view>
static_assert(std::string_view(VANT_MAKER_ADDRESS).starts_with("https://"));
#endif
