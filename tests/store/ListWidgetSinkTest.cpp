// A window's list as the loaders fill it: every line reads back exactly as
// given, whatever its characters, however it went in, and the view knows
// every line it was given.

#include "store/ListWidgetSink.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Lines of every kind the code page has, and of characters it lacks.
const QStringList kLines = {
    QString(),
    QStringLiteral("0001 | Pescherecci Adriatico 0 | 00012 Ristorante del Porto"),
    QStringLiteral("Marè, Città, perché: àèéìòù ÀÈÉ ç ñ ß ÿ"),
    QStringLiteral("€ 12,50 – “virgolette” ‘semplici’ … • ™ Œ œ Š š Ž ž Ÿ ƒ ˆ ˜ ‰ ‹ ›"),
    QStringLiteral("controlli \u0081 \u008D \u008F \u0090 \u009D"),
    QStringLiteral("domanda? sì?"),
    QStringLiteral("fuori codifica: \u4E2D \u0394 \u20B9 ?"),
    QStringLiteral("\u0394"),
    QStringLiteral("   blanks kept   "),
};

TEST(ListWidgetSink, LinesReadBackExactlyHoweverTheyGoIn) {
    QListWidget list;
    ListWidgetSink sink(&list);
    sink.appendMany(kLines); // into an empty list
    sink.select(1);
    sink.appendMany(kLines); // after a line was chosen
    for (const QString& l : kLines)
        sink.append(l);
    ASSERT_EQ(sink.count(), 3 * kLines.size());
    for (int i = 0; i < sink.count(); ++i) {
        const QString& expected = kLines[i % kLines.size()];
        EXPECT_EQ(sink.item(i), expected) << i;
        EXPECT_EQ(list.item(i)->data(Qt::DisplayRole).toString(), expected) << i;
        EXPECT_EQ(list.model()->data(list.model()->index(i, 0)).toString(), expected) << i;
        const std::unique_ptr<QListWidgetItem> copy(list.item(i)->clone());
        EXPECT_EQ(copy->text(), expected) << i;
    }
    EXPECT_EQ(sink.selected(), 1);
    EXPECT_EQ(sink.items(), kLines + kLines + kLines);
}

// Lines written one after the other into one reused text read back as the
// same lines given as a list, also those the item keeps as a text of its own
// (outside the code page) while the next line is written.
TEST(ListWidgetSink, GeneratedLinesReadBackAsTheSameLinesGivenAsAList) {
    const auto writeLine = [](int k, QString& text) {
        const QString& line = kLines[k % kLines.size()];
        text.resize(line.size());
        std::copy(line.begin(), line.end(), text.begin());
    };
    const int count = int(3 * kLines.size());
    QStringList expected;
    for (int k = 0; k < count; ++k)
        expected << kLines[k % kLines.size()];

    QListWidget list;
    ListWidgetSink sink(&list);
    sink.appendGenerated(count, writeLine); // into an empty list
    sink.select(2);
    sink.appendGenerated(count, writeLine); // after a line was chosen
    EXPECT_EQ(sink.items(), expected + expected);
    EXPECT_EQ(sink.selected(), 2);

    MemoryListSink memory;
    memory.appendGenerated(count, writeLine);
    EXPECT_EQ(memory.items(), expected);
}

TEST(ListWidgetSink, ReplacedLinesReadBackAndTellTheView) {
    QListWidget list;
    ListWidgetSink sink(&list);
    sink.appendMany(kLines);
    int changed = 0;
    QObject::connect(&list, &QListWidget::itemChanged, [&changed] { ++changed; });
    for (int i = 0; i < kLines.size(); ++i)
        sink.replace(i, kLines[kLines.size() - 1 - i]);
    EXPECT_EQ(changed, kLines.size());
    for (int i = 0; i < kLines.size(); ++i)
        EXPECT_EQ(sink.item(i), kLines[kLines.size() - 1 - i]) << i;
    // A line set as a value of another kind reads as that value's text.
    list.item(2)->setData(Qt::DisplayRole, 42);
    EXPECT_EQ(sink.item(2), QStringLiteral("42"));
    sink.remove(0);
    EXPECT_EQ(sink.item(0), kLines[kLines.size() - 2]);
}

// Lines put into an empty list in batches are all laid out by the view:
// it scrolls to the last line, which can then be chosen like any other.
TEST(ListWidgetSink, TheViewKnowsEveryLineOfALongList) {
    QListWidget list;
    list.setUniformItemSizes(true);
    list.resize(300, 120);
    ListWidgetSink sink(&list);
    sink.setVisible(false);
    QStringList batch;
    for (int b = 0; b < 5; ++b) {
        batch.clear();
        for (int k = 0; k < 1000; ++k)
            batch.append(QStringLiteral("riga %1").arg(b * 1000 + k));
        sink.appendMany(batch);
    }
    list.show();
    QApplication::processEvents();
    ASSERT_EQ(list.count(), 5000);
    int rowChanged = 0;
    QObject::connect(&list, &QListWidget::currentRowChanged, [&rowChanged] { ++rowChanged; });
    sink.select(4999);
    EXPECT_EQ(rowChanged, 1);
    list.scrollToItem(list.item(4999));
    QApplication::processEvents();
    EXPECT_GT(list.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
    EXPECT_EQ(list.itemAt(list.visualItemRect(list.item(4999)).center()), list.item(4999));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("riga 4999"));
}

} // namespace
