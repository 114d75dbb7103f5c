#pragma once
#include <QString>

// The first step of every guarded command: true when the current operator may run it. A refusal
// has already been shown ("对不起，您无权进行…操作！") when this returns false.
bool CheckOperatorRight(const QString &rightName);
