#include "Commands.h"

#include "Handlers.h"

namespace Sim {
namespace {

// Each command's letter, its request record's size and its handler, in the
// order of the families of commands/.
constexpr TCommand Commands[] = {
    // The link, the documents and the reports.
    {'E', 0, Identify},
    {'C', 2, ChangeSpeed},
    {'7', -1, SetPassword},
    {'J', 0, LastDocument},
    {'K', -1, Receipt},
    {'O', 0, Repeat},
    {'1', -1, OpenDay},
    {'5', 2, Report},
    {'_', 8, ReportV03},
    {'b', 0, Reprint},
    {'S', -1, FiscalData},
    {'N', -1, FreeLayoutDocument},
    {'P', -1, FreeLayoutDocument},
    {'T', 0, CopyDocument},
    // The device's tables and clock.
    {'G', 14, SetDateTime},
    {'F', 38, SetTax},
    {']', 25, SetSerialNumber},
    {'9', 164, SetHeader},
    {'V', 44, SetDepartName},
    {'[', 25, SetTitle},
    // The raster images.
    {'3', -1, Raster},
    // The fiscal memory.
    {'B', 26, FiscalReport},
    {'A', -1, FiscalRewrite},
    // The parameters and the device queries.
    {'\\', 4, QueryParameter},
    {'W', -1, SetParameter},
    {'M', 2, QueryTax},
    {'U', -1, QueryCounter},
    {'L', 0, QueryCounters},
    {'D', 2, QueryResources},
    {'H', 0, QueryClock},
    // The EKLZ.
    {'X', 0, EKLZActivate},
    {'Y', 20, EKLZReport},
    {'Z', 0, EKLZCloseArchive},
    // The peripherals and the streamed texts.
    {'R', 6, Feed},
    {'8', 11, Pulse},
    {'6', 0, OpenNonFiscal},
    {'^', 0, OpenDisplay},
    {'a', 0, PrintHeaderAhead},
};

}  // namespace

const TCommand* FindCommand(uint8_t Letter)
{
    for (const TCommand& Command : Commands)
        if (Command.Letter == Letter) return &Command;
    return nullptr;
}

}  // namespace Sim
