#include "registries/RegistryWindowKit.h"

#include "platform/Vb.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QRegularExpressionValidator>

namespace regkit {

int px(int twips) {
    return plat::TwipsToPixels(twips);
}

void PaintEntryBox(QLineEdit* box) {
    QPalette pal = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Base, QColor(255, 255, 224));
    box->setPalette(pal);
}

void PlaceCaptionLeft(QLabel* caption, const QLineEdit* box, int leftTwips) {
    const QRect b = box->geometry();
    const int left = px(leftTwips);
    caption->setGeometry(left, b.y(), std::max(0, b.x() - left - 6), b.height());
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void LimitTyping(QLineEdit* box, int n) {
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^.{0,%1}$").arg(n),
                           QRegularExpression::DotMatchesEverythingOption),
        box));
}

QStringList ListLines(const QListWidget* list) {
    QStringList out;
    out.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

int InsertSorted(QListWidget* list, const QString& line) {
    int at = list->count();
    for (int i = 0; i < list->count(); ++i) {
        if (plat::CompareText(list->item(i)->text(), line) > 0) {
            at = i;
            break;
        }
    }
    list->insertItem(at, line);
    return at;
}

} // namespace regkit
