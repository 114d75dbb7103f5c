#pragma once
#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn rather than shipped.
// The board's table pictures: 0 free, 1 occupied, 2 reserved, 3 dirty, 4 out of service.
QPixmap TablePicture(int image, int size = 48);
// A toolbar picture for a command caption.
QIcon CommandIcon(const QString &caption, int size = 32);
