#pragma once
#include <QFont>

// The face every window and grid is drawn in: "宋体" (the installed CJK serif stands for it) at
// 9 points, the size the windows' column widths were laid out for.
QFont AppFont();

// The program-wide look: one font throughout, password boxes masked with "*", as the staff know
// it, and the windows' manner with Esc (InstallWindowBehaviour).
void InstallAppStyle();
