#pragma once
// A small day for the invoice tests: a temporary program folder with its
// paths, the chosen day 15/01/2024, agent 00077, three customers, and
// day-book rows written field by field.

#include "core/Globals.h"
#include "core/ProgramPaths.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "invoices/OperatorTotals.h"
#include "invoices/PageFiles.h"
#include "invoices/TransportLayout.h"
#include "platform/PrinterRecording.h"
#include "platform/TextFile.h"
#include "store/RecordFields.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMap>
#include <QMouseEvent>
#include <QObject>
#include <QStringList>
#include <QWidget>

#include <ostream>

#include <memory>

// One day-book row: the fields an invoice reads, the others empty.
struct SaleRow {
    QString number{}, name{}, code{}, species{}, zone{}, weight{}, price{};
    QString vat = QStringLiteral("10");
    QString packages = QStringLiteral("1");
    QString lot{}, ddt{}, docNumber{}, origin{}, latin{}, invoiceRef{};
};

inline QStringList DayRow(const SaleRow& s) {
    QStringList r;
    for (int i = 0; i < DayField::Count; ++i)
        r << QString();
    auto set = [&](int field, const QString& v) { r[field - 1] = v; };
    set(DayField::RowNumber, s.number);
    set(DayField::Supplier, QStringLiteral("Pesca Adriatica"));
    set(DayField::CustomerName, s.name);
    set(DayField::CustomerCode, s.code);
    set(DayField::Species, s.species);
    set(DayField::CatchZone, s.zone);
    set(DayField::Weight, s.weight);
    set(DayField::Price, s.price);
    set(DayField::VatRate, s.vat);
    set(DayField::Packages, s.packages);
    set(DayField::AccountTransportRef, s.invoiceRef);
    set(DayField::Lot, s.lot);
    set(DayField::TransportDocNumber, s.ddt);
    set(DayField::InvoiceNumber, s.docNumber);
    set(DayField::Origin, s.origin);
    set(DayField::LatinName, s.latin);
    return r;
}

inline TextTable DayBookOf(const QList<SaleRow>& rows) {
    TextTable t(DayField::Count, 0);
    for (const SaleRow& s : rows)
        t.appendRow(DayRow(s));
    return t;
}

inline QStringList CustomerRow(const QString& code, const QString& name,
                               const QString& excluded = QStringLiteral("-"),
                               const QString& restaurant = QStringLiteral("-")) {
    QStringList r;
    for (int i = 0; i < CustomerField::Count; ++i)
        r << QString();
    r[CustomerField::Code - 1] = code;
    r[CustomerField::Name - 1] = name;
    r[CustomerField::Street - 1] = QStringLiteral("Via del Porto 3");
    r[CustomerField::PostcodeTown - 1] = QStringLiteral("48100 Orvanta");
    r[CustomerField::VatNumber - 1] = QStringLiteral("01234567890");
    r[CustomerField::Excluded - 1] = excluded;
    r[CustomerField::Restaurant - 1] = restaurant;
    return r;
}

// An amount in cents as the report writes it ("-8,80").
inline QString euros(const QString& cents) {
    const qint64 c = cents.toLongLong();
    return QStringLiteral("%1%2,%3")
        .arg(c < 0 ? "-" : "")
        .arg(std::abs(c) / 100)
        .arg(std::abs(c) % 100, 2, 10, QLatin1Char('0'));
}

// The report's documents by "kind code": the amounts it lists each with.
inline QMap<QString, QStringList> reportedAmounts(const QByteArray& report) {
    QMap<QString, QStringList> out;
    for (const QString& line : QString::fromLatin1(report).split("\r\n")) {
        const bool invoice = line.startsWith("Fat n.");
        if (!invoice && !line.startsWith("Nac n.")) continue;
        const QStringList f = line.simplified().split(' ');
        // "Fat n.00041 a: 00123 per euro 149,60"
        out[(invoice ? "FAT " : "NAC ") + f.value(3)] << f.value(6);
    }
    return out;
}

class InvoiceDay {
public:
    InvoiceDay() { setUp(); }
    // The program started anew on the same folder (what a crash loses is
    // lost): every program value back to its start, then this day again.
    // The program started again: what a crash left half done is finished
    // or put back first, as the start does.
    void restart() {
        resetProgramState();
        plat::RemoveSaveLeftovers(app.path());
        setUp();
    }
    void setUp() {
        InitProgramPaths();
        Day().DayKey = QStringLiteral("20240115");
        Day().DayDateText = QStringLiteral("15/01/2024");
        Day().DayYear = QStringLiteral("2024");
        Day().DayFilePath = app.file(QStringLiteral("2024/20240115.txt"));
        // The day's folder exists, as on a day the start form opened: the
        // windows save the day file as they issue numbers.
        QDir().mkpath(app.file(QStringLiteral("2024")));
        StartVals().InvoiceFolder = app.file(QStringLiteral("2024_fat/20240115"));
        StartVals().TransmissionFolder = app.file(QStringLiteral("xBanca"));
        Firm().AgentCode = QStringLiteral("00077");
        Firm().FirmName = QStringLiteral("Ittica Velmo");
        Firm().FirmHeader[1] = QStringLiteral("Ittica Velmo");
        Firm().FirmHeader[2] = QStringLiteral("s.r.l.");
        Firm().FirmHeader[4] = QStringLiteral("Mercato Ittico");
        Firm().FirmHeader[5] = QStringLiteral("48100 Orvanta");
        Firm().FirmHeader[7] = QStringLiteral("P.IVA 09876543210");
        Settings().ApprovalMark = QStringLiteral("IT 123 CE");
        TextTable& c = Data().Customers;
        c = TextTable(CustomerField::Count, 0);
        c.appendRow(CustomerRow(QStringLiteral("00123"), QStringLiteral("Bar Marino")));
        c.appendRow(CustomerRow(QStringLiteral("00205"), QStringLiteral("Trattoria Lido")));
        c.appendRow(CustomerRow(QStringLiteral("00300"), QStringLiteral("Zeta Pesca")));
    }
    QString folder() const { return app.file(QStringLiteral("2024_fat/20240115")); }

    // The day's report of issued documents by "kind code", with the amounts
    // it lists each with.
    QMap<QString, QStringList> reported() const {
        return reportedAmounts(
            app.read(QStringLiteral("2024_fat/Report/20240115_00077_RepFat.txt")));
    }
    // The documents the day's listing finds by "kind code", each with the
    // amount of its pages as the report shows it.
    QMap<QString, QStringList> listedAmounts() const {
        QMap<QString, QStringList> out;
        for (const QString& kind : {QStringLiteral("FAT"), QStringLiteral("NAC")})
            for (const ListedDocument& d : ListDocumentPageFiles(folder(), kind))
                out[kind + QLatin1Char(' ') + d.Code] << euros(d.AmountCents);
        return out;
    }

    TempAppFolder app;
};

// The document as a composition made now carries it: its party the current
// customer, its paper values the settings' and the firm's.
inline DocumentPrintData ComposedNow(DocumentPrintData d) {
    d.Party = DocumentPartyOf(Current());
    d.Paper = CurrentPaperValues(Settings().ConsignmentCity);
    return d;
}
inline OperatorPrintData ComposedNow(OperatorPrintData d) {
    d.Document = ComposedNow(d.Document);
    return d;
}
// The transport costs a composition made now gives the document.
inline TransportCosts CostsNow(const OperatorPrintData& d, const TransportBlock& t,
                               bool creditNote) {
    return DocumentTransportCosts(d.Document, t.Costs, t.VatRate, creditNote,
                                  ComposedNow(d).Document.Paper.Rates);
}

// The heading ("Fattura n. ..." or "Nota di Credito n. ...") of every
// document the recording printer holds, in printing order.
inline QStringList PrintedHeadings(const plat::RecordingPrinterDevice& rec) {
    QStringList out;
    for (const plat::RecordedDocument& d : rec.documents())
        for (const QString& t : d.texts())
            if (t.startsWith(QStringLiteral("Fattura n.")) ||
                t.startsWith(QStringLiteral("Nota di Credito n."))) {
                out << t;
                break;
            }
    return out;
}

// Every caption a window takes, in order.
class CaptionLog : public QObject {
public:
    explicit CaptionLog(QWidget* w) : window_(w) { w->installEventFilter(this); }
    QStringList captions;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window_ && e->type() == QEvent::WindowTitleChange)
            captions << window_->windowTitle();
        return false;
    }

private:
    QWidget* window_;
};

// The pointer's event `type` at a control: a move (without a button, as
// the pointer passing), or an Enter or Leave.
inline void SendPointerEvent(QObject* to, QEvent::Type type) {
    if (type == QEvent::MouseMove) {
        QMouseEvent e(type, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(to, &e);
    } else {
        QEvent e(type);
        QCoreApplication::sendEvent(to, &e);
    }
}

// Readable test failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
