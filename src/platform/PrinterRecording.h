#pragma once
// A printer that keeps what is drawn on it instead of printing it: every
// document, page and item in drawing order, with positions in the caller's
// units and in millimetres. Texts are measured with the real fonts (the
// Liberation twins of the Windows fonts) at the printer's resolution, as on
// the real printers, so layouts that centre or right-align texts can be
// checked.

#include "platform/Printer.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageSize>

#include <deque>
#include <memory>

namespace plat {

struct RecordedPage {
    int number = 0;      // 1 = first page of the document
    int orientation = 1; // 1 portrait, 2 landscape
    QSizeF printableMm;  // printable width and height of this page
};

struct RecordedDocument {
    enum State { Open, Ended, Killed };
    State state = Open;
    QString name; // the document name it was given
    QList<RecordedPage> pages;
    QList<DrawnItem> items;

    // The items of one page / the texts, in drawing order.
    QList<DrawnItem> itemsOnPage(int page) const;
    QStringList texts() const;
};

class RecordingPrinterDevice : public PrinterDevice {
public:
    // A printer named `name` on the paper given, with the unprintable margins
    // of the portrait sheet (millimetres) and its resolution.
    // Printer objects of one printer may share where their documents are
    // kept (`store`).
    using DocumentStore = std::shared_ptr<QList<RecordedDocument>>;
    explicit RecordingPrinterDevice(const QString& name = QStringLiteral("Stampante di prova"),
                                    const QPageSize& paper = QPageSize(QPageSize::A4),
                                    const QMarginsF& marginsMm = QMarginsF(4, 4, 4, 4),
                                    int dotsPerInch = 600, DocumentStore store = nullptr);

    // ---- what was drawn ------------------------------------------------------
    const QList<RecordedDocument>& documents() const { return *documents_; }
    // The last document begun (an empty one when there is none).
    const RecordedDocument& lastDocument() const;
    // Every item of every document / every text, in drawing order.
    QList<DrawnItem> items() const;
    QStringList texts() const;
    // The first text item whose text equals `text` (nullptr when none).
    const DrawnItem* findText(const QString& text) const;
    // Forgets every document. Their item lists keep their memory for the
    // documents drawn next, so that a run printed again on the same printer
    // appends into memory already in use instead of asking the system for
    // its pages afresh.
    void clear();

    // ---- failures to simulate --------------------------------------------------
    // An unavailable printer cannot be read: no name, no orientation, no page.
    void setAvailable(bool on) { available_ = on; }
    // Documents are refused when they start / pages fail from the page given
    // (0 = never).
    void setRefuseDocuments(bool on) { refuse_ = on; }
    // Documents are refused once `ended` documents have been printed whole
    // (a run that fails part way); -1: never.
    void setRefuseAfterEnded(int ended) { refuseAfterEnded_ = ended; }
    void setFailFromPage(int page) { failFromPage_ = page; }
    // Documents fail when they are ended (all pages drawn, none sent).
    void setFailAtEnd(bool on) { failAtEnd_ = on; }

    // ---- PrinterDevice ---------------------------------------------------------
    QString deviceName() const override { return available_ ? name_ : QString(); }
    bool isAvailable() const override { return available_; }
    int resolution() const override { return dpi_; }
    QSizeF printableSizeMm(int orientation) const override;
    QPaintDevice* metricsDevice() override { return &metrics_; }
    bool beginDocument(int orientation, QString* error) override;
    bool beginNextPage(int orientation, QString* error) override;
    bool draw(const DrawnItem& item, QString* error) override;
    bool endDocument(QString* error) override;
    void abortDocument() override;
    void setDocumentName(const QString& name) override { documentName_ = name; }

    const QPageSize& paper() const { return paper_; }
    const QMarginsF& margins() const { return margins_; }

private:
    QString name_;
    QPageSize paper_;
    QMarginsF margins_;
    int dpi_;
    QImage metrics_;
    bool available_ = true;
    bool refuse_ = false;
    int refuseAfterEnded_ = -1;
    int failFromPage_ = 0;
    bool failAtEnd_ = false;
    DocumentStore documents_;
    QString documentName_;
    // Emptied item lists of cleared documents, in their order, each taken
    // by a document begun later; and the items of the last document begun,
    // the room a new one is given when none is left.
    std::deque<QList<DrawnItem>> spareItems_;
    qsizetype lastItemCount_ = 0;
};

} // namespace plat
