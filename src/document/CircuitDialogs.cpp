/*
 * Forwards the circuit editor's dialog requests to two installed callbacks, answering false while
 * a callback is empty.
 */
#include "document/CircuitDialogs.h"

namespace {
// A function-local static is built on first use, so Install also works during the start-up of
// other files.
CircuitDialogs::ParamDialog& ParamHook()
{
    static CircuitDialogs::ParamDialog hook;
    return hook;
}
CircuitDialogs::ElementDialog& ElementHook()
{
    static CircuitDialogs::ElementDialog hook;
    return hook;
}
} // namespace

bool CircuitDialogs::RunParamDialog(SImpSimParams& p)
{
    return ParamHook() ? ParamHook()(p) : false;
}

bool CircuitDialogs::RunElementDialog(circuit::CircuitElementRecord& e)
{
    return ElementHook() ? ElementHook()(e) : false;
}

void CircuitDialogs::Install(ParamDialog param, ElementDialog element)
{
    ParamHook() = std::move(param);
    ElementHook() = std::move(element);
}
