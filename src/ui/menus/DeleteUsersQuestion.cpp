#include "ui/menus/DeleteUsersQuestion.h"

#include "ui/menus/MenuTexts.h"

namespace zemora {

// A count of zero or less gives a plain OK notice with id 0; one or more users give an OK/Cancel
// question under kDeleteUsersDialog.
DialogRequest deleteUsersQuestion(int checkedCount)
{
    if (checkedCount <= 0)
        return {"Ok", 0, menu::kDeleteUsersTitle, menu::kNoUsersChecked};
    if (checkedCount == 1)
        return {"OkCancel", kDeleteUsersDialog, menu::kDeleteUsersTitle, menu::kDeleteOneUser};
    return {"OkCancel", kDeleteUsersDialog, menu::kDeleteUsersTitle, menu::kDeleteManyUsers};
}

} // namespace zemora
