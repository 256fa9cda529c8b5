/*
 * Builds the Italian texts of the day-book editor's help menu and shows them in a message box.
 * HelpText picks the builder for a topic, and the builder puts its text together afresh on each
 * call, so folders, chosen day, agent code and today's date are those of the moment the menu is
 * used. Nothing is cached here. The field list is built in layers: FieldListLines makes the
 * numbered lines, FieldListText puts a heading over them, and both the message box and the file in
 * the program folder take that same text. ShowEditorHelp joins the two sides, showing the text
 * first and then writing the file for the Fields topic.
 */
#include "editor/HelpTexts.h"

#include "core/Files.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"
#include "store/RecordFields.h"

namespace {

// Separates lines in the message box and inside the text written to the field list file, so
// changing it alters the file's format too.
const QString kCrLf = QStringLiteral("\r\n");

// The separator goes between items and not after the last, so a builder that wants a trailing line
// break adds kCrLf itself. An empty item gives an empty line. In the lists below a comma starts a
// new line while "+" continues the same one, so swapping them changes the layout.
QString lines(const QStringList& l) {
    return l.join(kCrLf);
}

// The day-book field titles of start-up (the program's own list before it).
QStringList fieldTitles() {
    // The start-up list is taken when it has at least DayField::Count titles; a shorter one, such
    // as the empty list before start-up has filled it, is dropped whole and not topped up. With 35
    // fields, a list of 34 titles gives way to DayBookFieldTitleList().
    const QStringList& titles = Vals().DayBookFieldTitles;
    return titles.size() >= DayField::Count ? titles : DayBookFieldTitleList();
}

// Paths, year folder and day file are read at the moment of the call, so the text follows a change
// of the chosen day.
QString programText() {
    return lines({
        QStringLiteral("Velmor_2020.exe per Windows a 32 da XP a Win 11"),
        QStringLiteral("in uso dal 1 merzo 2020"),
        QString(),
        QStringLiteral("cartella che contiene questo progromma : ") + Paths().AppFolder,
        QStringLiteral("cartella con i dati  : ") + Day().YearFolder,
        QStringLiteral("file dati di oggi : ") + Day().DayFilePath,
        QString(),
        QStringLiteral("cartella trasmissione Velmorina : ") + StartVals().TransmissionFolder,
    });
}

// Fixed wording with no program values in it: if the numbering check boxes or their places in the
// window change, this text has to be edited by hand.
QString docNumbersText() {
    return lines({
        QStringLiteral("Se il check #DDT automatico (in alto a sinistra) è spuntato ") +
            QStringLiteral("il programma attribuisce automaticamente il numero di DDT o doc. "
                           "sanitario."),
        QStringLiteral("Se questa funzione rallenta troppo l'immissione la si può togliere. ") +
            QStringLiteral("Il bottone Controllo (nella procedura di stampa dei DDT) ") +
            QStringLiteral("corregge gli errori di numerazione."),
        QStringLiteral("Per poter modificare il nunero di DDT o Fattura spuntare il check "
                       "N.Bolla.") +
            QStringLiteral("Per poter modificare il nunero di DDT o Fattura spuntare il check "
                           "Modifica Numero DDT... (ultimo in basso a sinistra).") +
            QStringLiteral("- Casella rosa in basso a sinistra, premendo la prima volta il "
                           "bottone quadrato la casella diventa bianca"),
        QStringLiteral("- si può modificare il numero"),
        QStringLiteral("- premendo di nuovo il bottone il numero viene salvato"),
        QStringLiteral("la casella diventa ancora rosa. Stessa cosa per il numero fattura e nota "
                       "di accredito (in basso a destra)"),
        QStringLiteral("Attenzione"),
        QStringLiteral("Per attribuire manulamente un numero di DDT è necessario disabilitare la "
                       "numerazione automatica."),
    });
}

// Describes the two ways to recall a preset from the species box: a two-digit number from 01 to
// 99, or a minus sign followed by the code.
QString presetsText() {
    return lines({
        QStringLiteral("Specie predefinite - Macro"),
        QStringLiteral("La lista delle specie fa riferimento ai codici ALFA3 ed è in uso dal 1 "
                       "marzo 2020."),
        QString(),
        QStringLiteral("Per richiamare la lista delle specie o dei fornitori predefiniti:"),
        QStringLiteral("- Menu  PrefSpecie e PrefFornitori"),
        QStringLiteral("per memorizzare una specie usare il borrone con il pesce,"),
        QStringLiteral("per memorizzare una specie con fornitore usare il borrone con l'omino."),
        QStringLiteral("in questo modo si associa una specie o una specie+fornitore ad un numero "
                       "o ad un codice ") +
            QStringLiteral("alfanumerico per una scelta rapida. ") +
            QStringLiteral("Per richiamare un predefinito immettere nella casella della specie:"),
        QString(),
        QStringLiteral("- il numero di due cifre (01-99)"),
        QStringLiteral("- il segno meno poi continuare a scrivere il codice e dare invio..."),
        QString(),
        QStringLiteral("la procedura non richiede l'uso del mouse...quando il predefinito "
                       "desiderato appare evidenzio ") +
            QStringLiteral("in blu si può dare INVIO..."),
    });
}

// The worked figures follow the rule of ConvertCasePrice: total weight is packages times the kilos
// of one package (5 x 10 = 50), and price per kilo is the package price over those kilos (12.5 /
// 10 = 1.25). A change to that conversion must be carried over here.
QString pricePerCaseText() {
    return lines({
        QStringLiteral("Se il prezzo è definito per una cassa (o una confezione) di prodotto ") +
            QStringLiteral("inserire i dati normalmente e il prezzo seguito dalla lettera C "
                           "(maiuscola o minuscola). "),
        QString(),
        QStringLiteral("Per esempio :  "),
        QStringLiteral("Peso : 10 (kg della cassa)  "),
        QStringLiteral("Prezzo : 12.5c  oppure 12.5C  (costo della cassa) "),
        QStringLiteral("Colli : 5   "),
        QString(),
        QStringLiteral("questo significa "),
        QString(),
        QStringLiteral("5 casse da 10 Kg ciascuna"),
        QStringLiteral("peso totale= 5x10=50 kg "),
        QStringLiteral("a 12.5 euro per cassa. "),
        QString(),
        QStringLiteral("Dando Aggiungi o modifica viene fato il calcolo. "),
        QString(),
        QStringLiteral("nei documenti viene riportato il numero di kg (50) e il prezzo al "
                       "kg.(1.25) "),
        QStringLiteral("Si può inserire il commento (per esempio)... in casse da 10Kg."),
        QStringLiteral("il commento appare solo in fattura."),
    });
}

// The comment format told here is the one SplitLabelComment reads: the text before the first "-"
// is the price and the text after it the treatment. Without a "-" the treatment becomes "nessun
// trattamento"; with a "-" and nothing after it the treatment is empty and the label leaves its
// line out.
QString labelsText() {
    return lines({
        QStringLiteral("Bottone Etichetta"),
        QStringLiteral("Se il check in corrispondenza del bottone Etichetta è marcato ") +
            QStringLiteral("stampa tutte le etichette. Altrimenti spampa solo una etichetta."),
        QStringLiteral("Scrivere nel campo Commento:"),
        QString(),
        QStringLiteral("il prezzo in euro"),
        QStringLiteral("il segno meno (-)"),
        QStringLiteral("il trattamento"),
        QString(),
        QStringLiteral("se non si mette il segno meno stampa solo il prezzo e scrive -nessun "
                       "trattamento-"),
        QStringLiteral("se si mette il segno meno ma non si scrive il trattamento non scrive "
                       "nulla"),
    });
}

// The bank transaction file of the chosen day, as the invoice window writes
// it.
QString transactionFilePath() {
    // Agent code and day key are both part of the name, so each agent and day has its own file:
    // code A1 and key K give "Transazioni_A1_K.txt". The name is put together here without looking
    // for the file, so it has to be kept in step with the code that writes it.
    return JoinPath(Paths().BankFolder, QStringLiteral("Transazioni_") + Firm().AgentCode +
                                            QStringLiteral("_") + Day().DayKey +
                                            QStringLiteral(".txt"));
}

// The path stands as an item of its own, which puts it on a separate line however long the folder
// is.
QString transactionsText() {
    return lines({
               QStringLiteral("Se le fatture sono stampate da un servizio esterno questa "
                              "procedura non serve."),
               QStringLiteral("Per chi stampa le proprie fatture:"),
               QStringLiteral("Le transazioni (ordini di pagamento di fatture e note di credito ") +
                   QStringLiteral("da trasmettere alla banca)"),
               QStringLiteral("vengono salvate nel file  "),
               transactionFilePath(),
               QString(),
               QStringLiteral("questo file deve essere trasmesso alla banca."),
               QStringLiteral("Il file viene ricreato ogni volta che si stampano TUTTE le ") +
                   QStringLiteral("fatture e Note di Acredito"),
               QStringLiteral("i file temporanei vengono automaticamente cancellati"),
           }) +
           kCrLf;
}

// Ends with two line breaks, which leaves an empty line under the text.
QString invoices1Text() {
    return lines({
               QStringLiteral(
                   "Le fatture vanno fatte per ultime dopo aver completato e corretto ") +
                   QStringLiteral("con cura i dati."),
               QStringLiteral("In particolare la numerazione delle fatture non può essere "
                              "modificata dopo la stampa ") +
                   QStringLiteral("a meno di non buttare via tutte le fatture già stampate. ") +
                   QStringLiteral("Per questo la procedura di stampa delle fatture è poco "
                                  "flessibile:"),
               QString(),
               QStringLiteral("si sceglie il primo numero di fattura"),
               QStringLiteral("si sceglie il formato (personalizzato o normale)"),
               QStringLiteral("si stampa."),
           }) +
           kCrLf + kCrLf;
}

QString invoices2Text() {
    const ChosenDay& day = Day();
    // The folder is nested by year and then by day: for the year 2020 it is "2020_fat" in the
    // program folder, with a subfolder named after the day key. It is only named here, not created
    // or checked.
    const QString folder =
        JoinPath(JoinPath(Paths().AppFolder, day.DayYear + QStringLiteral("_fat")), day.DayKey);
    // The folder and the opening sentence follow the chosen day, but the sample date in the file
    // name is today's, written year first: 1 March 2020 reads 20200301. The sample amount is in
    // cents, so 123400 stands for 1234.00.
    return lines({
               QStringLiteral("Le fatture del ") + day.DayDateText +
                   QStringLiteral(" si trovano nella cartella:"),
               folder,
               QStringLiteral("ogni giorno viene creata una nuova cartella con fatture e note di "
                              "credito."),
               QStringLiteral("In questo modo è facile ") +
                   QStringLiteral("copiarle su una chiavetta USB per trasferirle al servizio di "
                                  "stampa."),
               QString(),
               QStringLiteral("Il nome della fattura riporta:"),
               QStringLiteral("il codice del cliente -> XXXXX"),
               QStringLiteral("numero del documento su 5 cifre -> YYYYY"),
               QStringLiteral("la data a rovescio -> ") +
                   SystemDate().toString(QStringLiteral("yyyyMMdd")),
               QStringLiteral("il codice del commissionario -> ") + Firm().AgentCode,
               QStringLiteral("limporto moltiplicato per 100 -> 123400"),
               QStringLiteral("FAT o NAC se è fattura o nota di credito"),
               QStringLiteral("ed estensione txt"),
               QStringLiteral("copiando tutte le fatture (di più commissionari) nella stessa "
                              "cartella queste di ordinano automaticamente per "),
               QStringLiteral("cliente_numero_data_commissionario_importo_tipo. "),
           }) +
           kCrLf;
}

} // namespace

// Titles and suffixes are both indexed by field number minus one, so the suffix array must keep
// the order of the day-book fields. A suffix is appended with no blank of its own: those starting
// with a space or "/" follow a whole title, while "cquirente", "esca" and "ontrollato" join
// directly onto its last letter. A change to a title can therefore break the line made from it.
// Entries after the 21st are not listed and default to empty, leaving those fields with the title
// alone.
QStringList FieldListLines() {
    const QStringList titles = fieldTitles();
    // What follows each field's title ("" for the title alone).
    const QString suffix[DayField::Count] = {
        QStringLiteral(" di immissione della riga"),
        QString(),
        QStringLiteral("/Acquirente"),
        QStringLiteral("cquirente"),
        QString(),
        QStringLiteral("esca"),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral(" Numero conto vendita"),
        QStringLiteral(" Data conto vendita"),
        QStringLiteral(" Riferimento DDT per il Conto Vendita"),
        QStringLiteral(" Spese anticipate"),
        QStringLiteral(" Provvigione"),
        QStringLiteral("ontrollato"),
        QStringLiteral(" specie"),
        QString(), // origin: fixed text
        QString(),
        QStringLiteral(" per la Fattura"),
        QStringLiteral(" Numero di Fattura"),
    };
    QStringList out;
    // Field numbers start at 1, as in the day book, hence the k - 1 in the lookups.
    for (int k = 1; k <= DayField::Count; ++k) {
        QString text;
        // Origin and MergeCodes take fixed words, so neither their title nor their suffix entry
        // has any effect.
        if (k == DayField::Origin)
            text = QStringLiteral("Provenienza");
        else if (k == DayField::MergeCodes)
            text = QStringLiteral("per uso interno");
        else
            text = titles.value(k - 1) + suffix[k - 1];
        // The number is padded with a zero to two digits, 1 giving "01" and 35 giving "35", which
        // keeps the lines aligned.
        out.append(QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) + QStringLiteral(" : ") +
                   text);
    }
    return out;
}

// The number in the heading comes from Vals().DayBookFieldCount, whereas the lines below it run to
// DayField::Count; the two must agree for the sentence to match the list.
QString FieldListText() {
    QStringList l;
    l << QStringLiteral("Questi sono i ") + QString::number(Vals().DayBookFieldCount) +
             QStringLiteral(" campi che formano un record ") + QStringLiteral("(una registrazione)")
      << QString() << FieldListLines();
    return lines(l);
}

QString FieldListFilePath() {
    return JoinPath(Paths().AppFolder, QStringLiteral("_Lista_Campi.txt"));
}

bool WriteFieldListFile(QString* error) {
    // The third item is the whole listing, with its own CR LF between lines, and not a single
    // line. The error pointer is handed on as received, and it is null when the caller leaves it
    // out.
    return plat::WriteLines(
        FieldListFilePath(),
        {QStringLiteral("Lista dei campi contenuti nella tabella"), QString(), FieldListText()},
        error);
}

QString HelpText(HelpTopic topic) {
    // There is no default case, so a compiler that checks enum switches can point out a topic
    // added without its text.
    switch (topic) {
    case HelpTopic::Program:
        return programText();
    case HelpTopic::DocNumbers:
        return docNumbersText();
    case HelpTopic::Presets:
        return presetsText();
    case HelpTopic::PricePerCase:
        return pricePerCaseText();
    case HelpTopic::Fields:
        return FieldListText();
    case HelpTopic::Labels:
        return labelsText();
    case HelpTopic::Transactions:
        return transactionsText();
    case HelpTopic::Invoices1:
        return invoices1Text();
    case HelpTopic::Invoices2:
        return invoices2Text();
    }
    // Reached only with a value outside the listed topics; the message box would then be empty.
    return QString();
}

void ShowEditorHelp(HelpTopic topic) {
    // The text is shown before the file is written, so a failed write does not keep the user from
    // reading the list.
    plat::MsgBox(HelpText(topic), plat::vbOKOnly | plat::vbInformation);
    if (topic != HelpTopic::Fields) return;
    QString error;
    // The listing is built again for the file instead of reusing the text just shown. On failure
    // the user gets the full path and, on the next line, the reason returned in error; a
    // successful write is not announced.
    if (!WriteFieldListFile(&error))
        plat::MsgBox(QStringLiteral("Errore durante la scrittura di ") + FieldListFilePath() +
                         kCrLf + error,
                     plat::vbOKOnly | plat::vbExclamation);
}
