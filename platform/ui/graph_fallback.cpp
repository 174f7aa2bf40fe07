// Graph hooks used while no graph model is linked: graphs keep their attributes in
// the control and ignore cursor input.
#include "platform/ui/model.h"

namespace ui {

struct GraphModel {};

void GraphModelDeleter::operator()(GraphModel* graph) const noexcept {
    delete graph;
}
GraphModelPtr NewGraphModel(Control&) {
    return GraphModelPtr(new GraphModel);
}
bool GraphSetAttribute(Control&, int, const AttrValue&, int*) {
    return false;
}
bool GraphGetAttribute(const Control&, int, AttrValue*) {
    return false;
}
void GraphCursorInput(Control&, double, double) {}
void GraphControlResized(Control&) {}

}  // namespace ui
