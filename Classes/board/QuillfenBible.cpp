#include "board/QuillfenBible.h"

void QuillfenBible::use(int /*keyCode*/, engine::Node* /*node*/) {}
