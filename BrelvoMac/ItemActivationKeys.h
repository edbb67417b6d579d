#pragma once

#include <QModelIndex>

#include <functional>

class QAbstractItemView;
class QObject;

namespace ItemActivationKeys {

// Return, Enter and Space on `view` choose its current item as a click does: `choose` runs with
// that index and the key goes no further. Space then neither toggles the selection nor starts a
// keyboard search. A modified key, or a view without a current item, keeps the view's own
// handling.
void install(QAbstractItemView* view, std::function<void(const QModelIndex&)> choose);

// Return and Enter on a focused button outside a dialog press it, as Space does (check boxes
// and radio buttons excepted); a dialog keeps its own rule, its default button. Installed on the
// application once.
void pressFocusedButtonsOnReturn();

} // namespace ItemActivationKeys
