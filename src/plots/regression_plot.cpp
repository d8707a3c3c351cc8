#include "plots/regression_plot.h"

#include "dataset/session.h"

namespace kov {

void regressionPlot(Session&) {}

}  // namespace kov
