// The library's texts that its version resource carries, and that the about
// box and the property page read from there. For the resource compiler as
// well as for C++: plain macros.
#pragma once
#define VANT_COMPANY_NAME "Kelmora"
#define VANT_PRODUCT_NAME "Драйвер фискальных регистраторов Vantrel"
#define VANT_FILE_DESCRIPTION "COM-библиотека управления фискальными регистраторами Vantrel"
#define VANT_LEGAL_COPYRIGHT "© Kelmora"
#define VANT_FILE_NAME "VantFPrtX.ocx"
// The maker's page, which the property page shows and opens.
#define VANT_MAKER_ADDRESS "https://kelmora.example/vantrel"
