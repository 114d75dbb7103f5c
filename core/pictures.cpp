/*
 * Draws the program's small pictures with QPainter at the size asked for. Both functions start
 * from a transparent square, paint the shapes from back to front and return the result; nothing is
 * cached, so each call draws anew.
 */
#include "core/pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

QPixmap TablePicture(int image, int size) {
    static const QColor fills[] = {QColor(70, 170, 90), QColor(215, 60, 50), QColor(60, 120, 210),
                                   QColor(150, 110, 70), QColor(140, 140, 140)};
    // Clamped so that an image number outside 0 to 4 cannot read past the colour table.
    const QColor fill = fills[qBound(0, image, 4)];
    QPixmap pm(size, size);
    // A new pixmap has undefined content, so it is cleared before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // four chairs around a round table, seen from above
    p.setPen(Qt::NoPen);
    p.setBrush(fill.darker(135));
    // Half the side of a chair. At size 48 it is 7.68, so the top chair, centred at y 5.76,
    // reaches down to 13.44.
    const qreal c = s * 0.16;
    for (QPointF at : {QPointF(s / 2, s * 0.12), QPointF(s / 2, s * 0.88), QPointF(s * 0.12, s / 2),
                       QPointF(s * 0.88, s / 2)})
        p.drawRoundedRect(QRectF(at.x() - c, at.y() - c, 2 * c, 2 * c), c * 0.4, c * 0.4);
    // The table is painted after the chairs and hides their inner edges: at size 48 it starts at
    // 9.6, and the chairs reach in to 13.44.
    p.setBrush(fill);
    p.setPen(QPen(fill.darker(160), s / 24));
    p.drawEllipse(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
    p.setPen(QPen(Qt::white, s / 14, Qt::SolidLine, Qt::RoundCap));
    // The middle of the table, 17.28 to 30.72 at size 48; the marks below are placed from its
    // corners and centre.
    const QRectF mark(s * 0.36, s * 0.36, s * 0.28, s * 0.28);
    switch (image) {
    case 1: // occupied: a cup
        p.drawLine(mark.topLeft() + QPointF(0, s * 0.04), mark.bottomLeft());
        p.drawLine(mark.bottomLeft(), mark.bottomRight() - QPointF(s * 0.06, 0));
        p.drawLine(mark.bottomRight() - QPointF(s * 0.06, 0), mark.topRight() + QPointF(-s * 0.06, s * 0.04));
        break;
    case 2: // reserved: a clock
        p.drawEllipse(mark);
        p.drawLine(mark.center(), mark.center() - QPointF(0, s * 0.1));
        p.drawLine(mark.center(), mark.center() + QPointF(s * 0.08, 0));
        break;
    case 3: // dirty: a wipe
        p.drawLine(mark.topLeft(), mark.bottomRight());
        p.drawLine(mark.topLeft() + QPointF(s * 0.1, 0), mark.bottomRight() - QPointF(0, s * 0.1));
        break;
    case 4: // out of service: a cross
        p.drawLine(mark.topLeft(), mark.bottomRight());
        p.drawLine(mark.topRight(), mark.bottomLeft());
        break;
    default: // free: a tick
        p.drawLine(mark.left(), mark.center().y(), mark.center().x() - s * 0.02, mark.bottom());
        p.drawLine(mark.center().x() - s * 0.02, mark.bottom(), mark.right(), mark.top());
        break;
    }
    return pm;
}

QIcon CommandIcon(const QString &caption, int size) {
    static const QColor palette[] = {QColor(196, 92, 38),  QColor(46, 125, 50), QColor(25, 118, 210),
                                     QColor(123, 31, 162), QColor(0, 131, 143), QColor(230, 126, 34),
                                     QColor(94, 53, 177),  QColor(121, 85, 72), QColor(198, 40, 40),
                                     QColor(56, 142, 60),  QColor(69, 90, 100), QColor(173, 20, 87)};
    // The caption's hash picks the colour, so a caption keeps its colour from call to call, though
    // two captions may share one. The 12 is the palette's length and must follow it: too large
    // reads past the end, too small leaves colours unused.
    const QColor base = palette[qHash(caption) % 12];
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, base.lighter(130));
    g.setColorAt(1, base.darker(115));
    p.setBrush(g);
    p.setPen(QPen(base.darker(150), 1));
    // Inset by one pixel so that the outline is not cut off at the edge.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont f;
    f.setPixelSize(int(size * 0.55));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // Only the first character is shown; an empty caption leaves a plain tile.
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, caption.left(1));
    return QIcon(pm);
}
