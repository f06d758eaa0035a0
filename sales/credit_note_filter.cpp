#include "sales/credit_note_filter.h"

#include <cstdio>

#include "documents/numbering.h"
#include "platform/os/datetime.h"
#include "shared/text_helpers.h"

namespace sales {
namespace {

// A filter reads its dates day/month/year.
std::string dataFiltro(os::DateTime d) {
    const os::DateParts p = os::decode(d);
    char anno[8];
    std::snprintf(anno, sizeof anno, "%04d", p.year);  // fewer digits would be read as another year
    return "#" + std::to_string(p.day) + "/" + std::to_string(p.month) + "/" + anno + "#";
}

void aggiungi(std::string& filtro, const std::string& condizione) {
    filtro += (filtro.empty() ? "" : " and ") + condizione;
}

}  // namespace

std::string CriteriNoteCredito(const FiltroNoteCredito& f) {
    std::string filtro;
    if (f.numero != "*")
        if (const auto n = LeggiNumeroDocumento(f.numero)) aggiungi(filtro, "Num = " + std::to_string(*n));
    if (const auto d = LeggiDataDocumento(f.daData)) aggiungi(filtro, "Data >= " + dataFiltro(*d));
    // The whole last day, whatever the time of the stored dates.
    if (const auto a = LeggiDataDocumento(f.aData)) aggiungi(filtro, "Data < " + dataFiltro(os::DateTime(a->value + 1)));
    if (!f.serie.empty() && f.serie != "*") aggiungi(filtro, "SerieFatturazione = '" + DuplicaApici(f.serie) + "'");
    return filtro;
}

}  // namespace sales
