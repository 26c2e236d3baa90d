// The two event codes the definition readers need without the interaction layer's action table.
#pragma once

namespace zemora {

constexpr int kActionUnknown = 1001;  // an action name the table does not know
constexpr int kActionNone = 1002;     // "" or "NONE"

}  // namespace zemora
