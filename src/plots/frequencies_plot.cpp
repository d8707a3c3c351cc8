#include "plots/frequencies_plot.h"

#include "dataset/session.h"

namespace kov {

void frequenciesPlot(Session&) {}

}  // namespace kov
