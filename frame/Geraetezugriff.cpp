#include "frame/Geraetezugriff.h"

namespace {
// All roads run on the user-interface thread, so a plain counter is enough.
int sgZugriffe = 0;
}  // namespace

bool GeraetBelegt() {
    return sgZugriffe > 0;
}

GeraeteZugriff::GeraeteZugriff() {
    ++sgZugriffe;
}

GeraeteZugriff::~GeraeteZugriff() {
    --sgZugriffe;
}
