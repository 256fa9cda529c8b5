// The main window with the program's windows in it, offscreen with scripted
// boxes: its load, the exit question, the day list's place, the start form
// coming back when the editor closes.

#include "StartTestSupport.h"

#include "core/EditorLink.h"
#include "platform/Dialogs.h"
#include "platform/Printers.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "start/ProgramStart.h"
#include "store/DayBook.h"
#include "store/RecordFields.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStatusBar>

namespace {

class MainWindowTest : public StartFixture {
protected:
    void SetUp() override {
        StartFixture::SetUp();
        writeProgramFolder();
        InstallStartWindows();
    }

    Albero2& load() {
        Albero2& w = TheMainWindow();
        w.Form_Load();
        return w;
    }

    void openDay(const QString& day) {
        B_Inizio& f = TheStartForm();
        f.Text1->setText(day);
        f.Command2_Click();
        flushDeletes();
    }
};

// Which windows were drawn while the program started, and whether the start
// form was there at the main window's first drawing.
class PaintWatch : public QObject {
public:
    int mainPaints = 0, startFormPaints = 0;
    bool startFormAtFirstPaint = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            if (watched == &TheMainWindow()) {
                if (mainPaints++ == 0) startFormAtFirstPaint = StartFormLoaded();
            } else if (qobject_cast<B_Inizio*>(watched)) {
                ++startFormPaints;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(MainWindowTest, LoadStartsUpAndShowsTheStartFormInside) {
    PaintWatch paints;
    qApp->installEventFilter(&paints);
    // The window tells once when it is first on the screen, before the start
    // form and after its first drawing.
    QList<bool> drawn; // for each notice: the start form there, the window drawn
    QObject::connect(&TheMainWindow(), &Albero2::drawnAtLoad, [&] {
        drawn.append(StartFormLoaded());
        drawn.append(paints.mainPaints > 0);
    });
    Albero2& w = load();
    qApp->removeEventFilter(&paints);
    ASSERT_FALSE(ProgramEnded());
    EXPECT_EQ(drawn, (QList<bool>{false, true}));
    // Drawn before the load ends: the main window with the day list first,
    // then the start form over it.
    EXPECT_GE(paints.mainPaints, 1);
    EXPECT_FALSE(paints.startFormAtFirstPaint);
    EXPECT_GE(paints.startFormPaints, 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Velmorina"));
    EXPECT_EQ(StartVals().VersionText,
              QStringLiteral("Versione 8.02 del 29 aprile 2026 per Win da XP a 11"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(Paths().AppFolder.isEmpty());
    EXPECT_EQ(Vals().DayBookFieldTitles.size(), 35);

    // The start form and the day list are child windows of the main window.
    ASSERT_TRUE(StartFormLoaded());
    B_Inizio& form = TheStartForm();
    auto* formFrame = qobject_cast<QMdiSubWindow*>(form.parentWidget());
    ASSERT_NE(formFrame, nullptr);
    EXPECT_EQ(formFrame->mdiArea(), w.MdiArea);
    EXPECT_TRUE(formFrame->isVisible());
    EXPECT_EQ(form.Label7->text(), StartVals().VersionText);
    // The form lies inside the main window's area.
    EXPECT_GE(formFrame->x(), 0);
    EXPECT_GE(formFrame->y(), 0);
    EXPECT_LE(formFrame->geometry().right(), w.MdiArea->viewport()->width());

    QWidget* list = DayListWindow();
    ASSERT_NE(list, nullptr);
    QWidget* listFrame = ChildFrame(list);
    EXPECT_EQ(listFrame->pos(), QPoint(0, 0));
    EXPECT_GE(listFrame->width(), w.MdiArea->viewport()->width());
    EXPECT_EQ(listFrame->height(), w.MdiArea->viewport()->height());
}

// A click on the day list before a day is open leaves the start form in
// front: the list hands the focus back to it.
TEST_F(MainWindowTest, TheDayListHandsTheFocusToTheStartForm) {
    Albero2& w = load();
    auto* listFrame = qobject_cast<QMdiSubWindow*>(ChildFrame(DayListWindow()));
    ASSERT_NE(listFrame, nullptr);
    auto topmost = [&w] { return w.MdiArea->subWindowList(QMdiArea::StackingOrder).last(); };
    listFrame->raise();
    ASSERT_EQ(topmost(), listFrame);
    TheDayList().ListaVoci_GotFocus();
    EXPECT_EQ(topmost(), ChildFrame(&TheStartForm()));
    EXPECT_FALSE(FormLoaded<Edita>());
}

TEST_F(MainWindowTest, ResizingPlacesTheDayList) {
    Albero2& w = load();
    w.showNormal();
    w.resize(900, 500);
    QCoreApplication::processEvents();
    QWidget* listFrame = ChildFrame(DayListWindow());
    EXPECT_EQ(listFrame->pos(), QPoint(0, 0));
    EXPECT_EQ(listFrame->height(), w.MdiArea->viewport()->height());
    const int expected = plat::TwipsToPixels(plat::PixelsToTwips(w.MdiArea->viewport()->width()) -
                                             w.BorderWidth / 2 + 30);
    EXPECT_EQ(listFrame->width(), expected);
}

TEST_F(MainWindowTest, SecondCopyShowsOnlyItsWarning) {
    plat::SingleInstance running(app.path());
    ASSERT_TRUE(running.tryLock());
    Albero2& w = load();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(StartFormLoaded());
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
}

// Cancel at the exit question before a day is open: nothing changes.
TEST_F(MainWindowTest, ExitQuestionCancelledKeepsTheStartForm) {
    Albero2& w = load();
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbCancel);
    w.close();
    EXPECT_EQ(plat::DialogScript::messages(),
              QStringList{QStringLiteral("Vuoi chiudere il programma? Hai salvato?")});
    EXPECT_EQ(plat::DialogScript::log()[0].buttons, plat::vbOKCancel | plat::vbExclamation);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(ProgramEnded());
    EXPECT_TRUE(StartFormLoaded());
    EXPECT_FALSE(FormLoaded<Edita>());
}

// OK with unsaved rows: the program ends without writing the day file.
TEST_F(MainWindowTest, ExitQuestionOkEndsWithoutSaving) {
    ASSERT_TRUE(WriteFileLines(app.file(QStringLiteral("2026/20261212.txt")),
                               {DayLine(1, QStringLiteral("Gino"))}));
    const QByteArray day = app.read(QStringLiteral("2026/20261212.txt"));
    Albero2& w = load();
    openDay(QStringLiteral("12"));
    ASSERT_TRUE(FormLoaded<Edita>());
    Data().DayBookTable(DayField::CustomerName, 1) = QStringLiteral("Cambiato");
    Data().DayBookChanged = true;
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbOK);
    w.close();
    EXPECT_TRUE(ProgramEnded());
    EXPECT_EQ(app.read(QStringLiteral("2026/20261212.txt")), day);
    EXPECT_FALSE(DayListWindow()->isVisible());
    EXPECT_EQ(plat::DialogScript::messages().size(), 1);
}

// Cancel while the editor is open: the editor is shown again.
TEST_F(MainWindowTest, ExitQuestionCancelledShowsTheEditor) {
    Albero2& w = load();
    openDay(QStringLiteral("12"));
    ASSERT_EQ(Vals().EditorOpen, kTrue);
    EditorWindow()->hide();
    plat::DialogScript::clear();
    plat::DialogScript::answer(plat::vbCancel);
    w.close();
    EXPECT_TRUE(EditorWindow()->isVisible());
    EXPECT_FALSE(ProgramEnded());
}

// The whole way: the start form opens a day into the day list, the editor
// closes, and a fresh start form is shown in the main window again.
TEST_F(MainWindowTest, ClosingTheEditorBringsAFreshStartFormBack) {
    ASSERT_TRUE(
        WriteFileLines(app.file(QStringLiteral("2026/20261211.txt")),
                       {DayLine(1, QStringLiteral("Gino")), DayLine(2, QStringLiteral("Faro"))}));
    Albero2& w = load();
    openDay(QStringLiteral("11"));
    EXPECT_FALSE(StartFormLoaded());
    EXPECT_EQ(TheDayList().ListaVoci->count(), 2);
    ASSERT_TRUE(FormLoaded<Edita>());

    TheForm<Edita>().close();
    flushDeletes();
    EXPECT_EQ(Vals().EditorOpen, kFalse);
    ASSERT_TRUE(StartFormLoaded());
    B_Inizio& again = TheStartForm();
    EXPECT_EQ(qobject_cast<QMdiSubWindow*>(again.parentWidget())->mdiArea(), w.MdiArea);
    EXPECT_TRUE(again.isVisible());
    EXPECT_EQ(again.Text1->text(), QStringLiteral("13"));
}

// Closing the editor and answering Cancel to the save question: the day
// list behind the start form shows the file's lines again, and giving it
// the focus does not bring the closed day's editor back.
TEST_F(MainWindowTest, AnUnsavedCloseLeavesTheDayListAsTheFileHoldsIt) {
    ASSERT_TRUE(
        WriteFileLines(app.file(QStringLiteral("2026/20261211.txt")),
                       {DayLine(1, QStringLiteral("Gino")), DayLine(2, QStringLiteral("Faro"))}));
    load();
    openDay(QStringLiteral("11"));
    ASSERT_TRUE(FormLoaded<Edita>());
    DayListView* lines = TheDayList().ListaVoci;
    QStringList fileLines;
    for (int i = 0; i < lines->count(); ++i)
        fileLines.append(lines->lineText(i));

    Edita& e = TheForm<Edita>();
    plat::DialogScript::answer(plat::vbOK); // delete the line shown
    e.previewKeyDown(plat::vbKeyF3, 0);
    ASSERT_TRUE(Data().DayBookChanged);
    ASSERT_EQ(lines->count(), 1);

    plat::DialogScript::answer(plat::vbCancel);
    e.close();
    flushDeletes();
    ASSERT_TRUE(StartFormLoaded());
    QStringList shown;
    for (int i = 0; i < lines->count(); ++i)
        shown.append(lines->lineText(i));
    EXPECT_EQ(shown, fileLines);

    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(lines, &focusIn);
    flushDeletes();
    EXPECT_FALSE(FormLoaded<Edita>());
    EXPECT_EQ(Vals().EditorOpen, kFalse);
}

// A PDF written by the program's PDF printer: its path in the main window's
// status line, and the file handed to the desktop's viewer when that is on.
TEST_F(MainWindowTest, AWrittenPdfShowsItsPathInTheStatusLine) {
    Albero2& w = load();
    ASSERT_TRUE(plat::SelectPrinter(plat::PdfPrinterName()));
    plat::Printer& p = plat::CurrentPrinter();
    p.Print(QStringLiteral("Conto vendita"));
    ASSERT_TRUE(p.EndDoc()) << p.LastError().toStdString();
    const QString first = p.LastOutputFile();
    ASSERT_TRUE(QFileInfo::exists(first));
    EXPECT_EQ(w.statusBar()->currentMessage(), PdfWrittenStatusText(first));
    EXPECT_TRUE(w.statusBar()->currentMessage().contains(QDir::toNativeSeparators(first)));
    EXPECT_TRUE(launches->launches().isEmpty());

    plat::SetOpenPdfWhenDone(true);
    p.Print(QStringLiteral("Fattura"));
    const bool ended = p.EndDoc();
    plat::SetOpenPdfWhenDone(false);
    ASSERT_TRUE(ended);
    const QString second = p.LastOutputFile();
    EXPECT_NE(second, first);
    EXPECT_EQ(w.statusBar()->currentMessage(), PdfWrittenStatusText(second));
    ASSERT_EQ(launches->launches().size(), 1);
    EXPECT_EQ(launches->launches()[0].kind, plat::Launch::Document);
    EXPECT_EQ(QFileInfo(launches->launches()[0].target).canonicalFilePath(),
              QFileInfo(second).canonicalFilePath());

    // A document thrown away writes no file and leaves the line as it was.
    p.Print(QStringLiteral("annullato"));
    p.KillDoc();
    EXPECT_EQ(w.statusBar()->currentMessage(), PdfWrittenStatusText(second));
}

} // namespace
