/*
 * Tests two printing routes. PrintTextArray prints the PrintLine records placed in the global
 * gPrintLines line by line, with wrapping, line codes and page footers. PrintRTF prints a text
 * document page by page within margins given in twips. PrintRecorder captures each job's texts
 * with their positions in inches, its pages and its PDF, and ScriptedDialogs collects the messages
 * shown. A measuring printer set up once, in inches with Times New Roman 12, gives the line height
 * and text widths that the expected positions are computed from. These tests expect an 8.5 by 11
 * inch page with one-inch margins, so lines are 6.5 inches wide, page centre is at 4.25 and the
 * footer sits at y 10.
 */
#include "PrintRecorder.h"
#include "ScriptedDialogs.h"
#include "WindowTestSupport.h"
#include "core/logic/SharedState.h"
#include "core/windows/RichTextBoxPrinting.h"
#include "core/windows/TextArrayPrinting.h"
#include "platform/base/AppError.h"
#include "platform/base/ProgramTitle.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// PrintTextArray texts end their lines with CR LF, as the records here are built.
const QString CrLf = "\r\n";
// Positions built from measured widths and summed line heights are floating point, so they are
// compared within this margin rather than exactly.
constexpr double Tolerance = 1e-6;

// Font size is stored as text, which is how anErrorEndsTheJobWithOneMessage can give it a
// non-number; an empty code means plain printing at the left margin.
PrintLine record(const QString& text, const QString& code = {}) {
    PrintLine line;
    line.Text = text;
    line.LineCode = code;
    line.FontName = "Times New Roman";
    line.FontSize = "12";
    return line;
}

// Each line ends with CR LF, so numberedLines(130) gives 130 printed lines and no trailing blank
// one.
QString numberedLines(int count, const QString& prefix = "Client ") {
    QString text;
    for (int i = 1; i <= count; ++i)
        text += prefix + QString::number(i) + CrLf;
    return text;
}

// Footers are the only texts of the form "- n -"; the numbered client lines never start with "- ".
bool isFooter(const PrintedText& t) {
    return t.text.startsWith(QLatin1String("- ")) && t.text.endsWith(QLatin1String(" -"));
}

// Each paragraph is long enough to wrap, so 120 of them fill several pages at one-inch margins.
QString longLog(int paragraphs) {
    QString html = "<p><b>Client:</b> Smith, John</p><p>Vellagon Notes: </p>";
    for (int i = 0; i < paragraphs; ++i)
        html += QStringLiteral("<p>Paragraph %1: <i>telephone call</i> with opposing counsel "
                               "about the schedule of the deposition, which goes on long enough "
                               "to wrap onto a second line of the page.</p>")
                    .arg(i);
    return html;
}

} // namespace

// Lists printed line by line (PrintTextArray) and rich text printed page by page (PrintRTF).
class TestPrinting : public QObject {
    Q_OBJECT

    // Measures as the printer of the job does (same device, font and unit).
    double lineHeight = 0;
    // It is created once for the whole class, with a job of its own, so measuring stays apart from
    // the per-test recorder.
    std::unique_ptr<Printer> m_measure;
    std::shared_ptr<PrintJob> m_measureJob = std::make_shared<PrintJob>();

    // The result is in inches, because initTestCase sets that unit.
    double width(const QString& text) { return m_measure->textWidth(text); }

    // Made anew in init and dropped in cleanup, so lastJob and jobs only hold what the current
    // test printed.
    std::unique_ptr<PrintRecorder> m_recorder;

    // PrintTextArray is handed the global, so the lines are copied into gPrintLines first; the
    // returned reference is valid only until the recorder is reset.
    const PrintJob& print(QList<PrintLine> lines) {
        gPrintLines = lines;
        PrintTextArray(gPrintLines);
        return m_recorder->lastJob();
    }

private Q_SLOTS:
    void initTestCase() {
        m_measure = recordingPrinter(m_measureJob);
        m_measure->setUnit(Printer::Unit::Inches);
        m_measure->setFontName("Times New Roman");
        m_measure->setFontSize(12);
        // The height of an empty string is the height of one line in this font, the step between
        // printed lines.
        lineHeight = m_measure->textHeight(QString());
    }

    void init() {
        TestSupport::freshProgram();
        m_recorder = std::make_unique<PrintRecorder>();
    }
    void cleanup() { m_recorder.reset(); }

    void wordsKeepTheirTrailingBlank() {
        gstrWrapBuffer = "Smith,  John";
        QStringList words;
        // Each call moves the first word and one blank after it out of gstrWrapBuffer; a second
        // blank becomes its own piece, and an empty word marks the end.
        do {
            SplitFirstWord();
            words << gstrWrapWord;
        } while (!gstrWrapWord.isEmpty());
        QCOMPARE(words, (QStringList{"Smith, ", " ", "John", QString()}));
        QCOMPARE(gstrWrapBuffer, QString());
    }

    void aOnePageListPrintsAtTheLeftMarginWithoutFooter() {
        ScriptedDialogs dialogs;
        const PrintJob& job =
            print({record(QStringLiteral("Clients") + CrLf + CrLf + QStringLiteral("Smith, John") +
                          CrLf + QStringLiteral("Doe, Jane") + CrLf)});
        QCOMPARE(job.textStrings(),
                 (QStringList{"Clients", QString(), "Smith, John", "Doe, Jane"}));
        for (int i = 0; i < job.texts.size(); ++i) {
            QCOMPARE(job.texts[i].x, 1.0);
            // Line i sits one line height below the line before it, starting at the one-inch top
            // margin; the blank line also takes up a line.
            QVERIFY(qAbs(job.texts[i].y - (1.0 + i * lineHeight)) < Tolerance);
            QCOMPARE(job.texts[i].fontName, "Times New Roman");
        }
        QVERIFY(job.ended);
        QCOMPARE(job.pageCount, 1);
        QVERIFY(dialogs.shown().isEmpty());
    }

    void aLongListCarriesACentredFooterOnEveryPage() {
        const PrintJob& job = print({record(numberedLines(130))});
        // 130 lines need three pages; the 133 texts are those 130 lines plus one footer per page.
        QCOMPARE(job.pageCount, 3);
        QStringList footers;
        for (const PrintedText& t : job.texts) {
            if (isFooter(t)) {
                footers << t.text;
                QCOMPARE(t.text, QStringLiteral("- %1 -").arg(t.page));
                QVERIFY(qAbs(t.y - 10.0) < Tolerance);
                // Centred means the middle of the footer text is at 4.25 inches, half of 8.5.
                QVERIFY(qAbs(t.x + width(t.text) / 2 - 4.25) < Tolerance);
            } else {
                // No body line may reach below the footer's line at 10 inches.
                QVERIFY2(t.y + lineHeight <= 10.0 + Tolerance, qPrintable(t.text));
                QVERIFY(t.y >= 1.0 - Tolerance);
            }
        }
        QCOMPARE(footers, (QStringList{"- 1 -", "- 2 -", "- 3 -"}));
        QCOMPARE(job.texts.size(), 133);
        QCOMPARE(pdfPageCount(job.pdf), 3);
    }

    void longLinesWrapAtTheRightMargin() {
        QString paragraph;
        // Sixty words joined by single blanks, the last blank removed, give one paragraph that
        // needs several lines.
        for (int i = 0; i < 60; ++i)
            paragraph += QStringLiteral("word%1 ").arg(i);
        paragraph.chop(1);
        const PrintJob& job = print({record(paragraph)});
        QVERIFY(job.texts.size() > 2);
        // Joined back together the pieces give the paragraph exactly, so each break keeps its
        // blank at the end of its piece.
        QCOMPARE(job.textStrings().join(QString()), paragraph);
        for (int i = 0; i < job.texts.size(); ++i) {
            const PrintedText& t = job.texts[i];
            QCOMPARE(t.x, 1.0);
            QVERIFY(width(t.text) <= 6.5);
            if (i + 1 < job.texts.size()) { // the next word would not have fitted
                const QString next = job.texts[i + 1].text.section(QLatin1Char(' '), 0, 0);
                // Wrapping fills each line as far as it can: adding the first word of the next
                // piece would have made it wider than 6.5 inches.
                QVERIFY(width(t.text + next) > 6.5);
            }
        }
    }

    void aWordWiderThanTheLineStandsAlone() {
        const QString giant(120, QLatin1Char('W'));
        const PrintJob& job = print(
            {record(QStringLiteral("before ") + giant + QStringLiteral(" after") + CrLf + giant)});
        // The line before the giant is printed even when empty.
        QCOMPARE(job.textStrings(),
                 (QStringList{"before ", giant + QLatin1Char(' '), "after", QString(), giant}));
        // The giant is wider than the line, so it is printed whole on its own line rather than
        // split.
        QVERIFY(width(giant) > 6.5);
        QCOMPARE(job.texts.last().x, 1.0);
    }

    void lineBreaksEndLinesOnce() {
        // The final empty record shows that an empty text prints nothing at all.
        const PrintJob& job =
            print({record(QStringLiteral("a") + CrLf + CrLf + QStringLiteral("b") + CrLf),
                   record("c\rd\ne\r"), record(QString())});
        // Two CR LF give a blank line; a final break none; a lone CR or LF breaks and
        // swallows nothing; an empty text prints nothing.
        QCOMPARE(job.textStrings(), (QStringList{"a", QString(), "b", "c", "d", "e"}));
    }

    void lineCodesPlaceTheLastPieceOfALine() {
        const QString title = "Vellagon Clients";
        const PrintJob& job =
            print({record(title + CrLf, ":>01"), record("middle", ":>02"), record("top", ":>03"),
                   record("odd", ":>99"), record("plain", "01")});
        // Five records give five texts: the title's trailing CR LF adds no line.
        QCOMPARE(job.texts.size(), 5);
        // Centring measures the line printed, also when the text ends with CR LF.
        QVERIFY(qAbs(job.texts[0].x - (4.25 - width(title) / 2)) < Tolerance);
        QCOMPARE(job.texts[0].y, 1.0);
        // Code 02 starts the piece at the page centre instead of centring it.
        QCOMPARE(job.texts[1].x, 4.25);
        QVERIFY(qAbs(job.texts[2].x - (4.25 - width("top") / 2)) < Tolerance);
        // Code 03 centres the piece and prints it at half an inch from the top, above the top
        // margin.
        QCOMPARE(job.texts[2].y, 0.5);
        QCOMPARE(job.texts[3].x, 1.0);
        // An unknown code (99), or a code without the leading ":>", prints plainly at the left
        // margin.
        QCOMPARE(job.texts[4].x, 1.0);
    }

    void marginsAlreadySetStay() {
        gsngLeftMargin = 1.5f;
        gsngTopMargin = 2.0f;
        const PrintJob& job = print({record("x")});
        QCOMPARE(job.texts[0].x, 1.5);
        QCOMPARE(job.texts[0].y, 2.0);
        QCOMPARE(gsngLeftMargin, 1.5f);
        // The bottom margin, which is not set here, comes out as 1.0 inch.
        QCOMPARE(gsngBottomMargin, 1.0f);
    }

    // Callers leave SpaceNeeded empty: wrapped pieces must still break the page before the
    // footer line instead of running into it.
    void wrappedLinesNeverReachTheFooter() {
        QString text;
        for (int p = 0; p < 40; ++p) {
            // Forty paragraphs of fifty words each wrap into many lines and fill more than two
            // pages.
            for (int i = 0; i < 50; ++i)
                text += QStringLiteral("item%1 ").arg(i);
            text += CrLf;
        }
        const PrintJob& job = print({record(text)});
        QVERIFY(job.pageCount > 2);
        for (const PrintedText& t : job.texts)
            if (!isFooter(t))
                QVERIFY2(t.y + lineHeight <= 10.0 + Tolerance,
                         qPrintable(QStringLiteral("page %1 y %2").arg(t.page).arg(t.y)));
    }

    void anErrorEndsTheJobWithOneMessage() {
        ScriptedDialogs dialogs;
        PrintLine bad = record("one\r\ntwo");
        bad.FontSize = "big";
        PrintLine badSpace = record("three");
        badSpace.SpaceNeeded = "lots";
        // The first record prints; the second has a non-numeric font size and stops the job before
        // the third, whose bad SpaceNeeded adds no second message.
        print({record("fine"), bad, badSpace});
        QCOMPARE(dialogs.messages(), QStringList{"Type mismatch in PrintTextArray function"});
        QCOMPARE(dialogs.last()->title, programTitle());
        // The job is aborted rather than ended, so nothing is finished for the printer.
        QVERIFY(m_recorder->lastJob().aborted);
        QVERIFY(!m_recorder->lastJob().ended);
    }

    void anEmptyArrayOrACancelledDialogPrintsNothing() {
        ScriptedDialogs dialogs;
        gPrintLines.clear();
        // An empty array is reported as a subscript error, not passed over in silence.
        PrintTextArray(gPrintLines);
        QCOMPARE(dialogs.messages(),
                 QStringList{"Subscript out of range in PrintTextArray function"});
        // cancelNext makes the next print dialog report a cancel; the job is then dropped without
        // a message.
        m_recorder->cancelNext();
        gPrintLines = {record("x")};
        PrintTextArray(gPrintLines); // cancelled by the user: nothing said
        QVERIFY(m_recorder->jobs().isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
    }

    void anEmptyBoxPrintsOnePage() {
        QTextEdit box;
        // Margins are in twips, 1440 to the inch, so these are one-inch margins all round.
        PrintRTF(box, 1440, 1440, 1440, 1440);
        const PrintJob& job = m_recorder->lastJob();
        QVERIFY(job.ended);
        QCOMPARE(job.pageCount, 1);
        QCOMPARE(job.documentPages.size(), 1);
        // Even an empty document gives a page, with no text on it.
        QCOMPARE(job.documentPages[0].text, QString());
        QCOMPARE(pdfPageCount(job.pdf), 1);
    }

    void aLongTextRunsOnToAsManyPagesAsItNeeds() {
        QTextDocument document;
        document.setHtml(longLog(120));
        PrintRTF(document, 1440, 1440, 1440, 1440);
        const PrintJob& job = m_recorder->lastJob();
        QVERIFY2(job.pageCount >= 4, qPrintable(QString::number(job.pageCount)));
        QCOMPARE(job.documentPages.size(), job.pageCount);
        // Each page takes up where the last one stopped, and together they hold the whole text.
        QString all;
        for (int i = 0; i < job.documentPages.size(); ++i) {
            const PrintedDocumentPage& page = job.documentPages[i];
            QCOMPARE(page.page, i + 1);
            QVERIFY(page.endChar > page.firstChar);
            if (i > 0)
                QCOMPARE(page.firstChar, job.documentPages[i - 1].endChar);
            all += page.text;
        }
        // characterCount counts the document's closing paragraph separator, so the last page ends
        // one character before it.
        QCOMPARE(job.documentPages.last().endChar, document.characterCount() - 1);
        // Whitespace is normalised before comparing, because page breaks can fall at blanks and
        // line ends.
        QCOMPARE(all.simplified(), document.toPlainText().simplified());
        QCOMPARE(pdfPageCount(job.pdf), job.pageCount);
    }

    // A reader of the PDF finds every line once, in order: a page draws no text of the page
    // before it, not even clipped out of sight; also where one paragraph fills a whole page.
    void eachLineIsPrintedOnce_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("pages");
        QTest::newRow("many paragraphs") << longLog(120) << 4;
        QString words;
        for (int i = 0; i < 800; ++i)
            words += QStringLiteral("word%1 <b>bold%1</b> <i>slanted%1</i> ").arg(i);
        // One paragraph of 800 triples of plain, bold and italic words runs over at least three
        // pages with no paragraph break between them.
        QTest::newRow("one paragraph over pages") << "<p>" + words + "</p>" << 3;
    }
    void eachLineIsPrintedOnce() {
        QFETCH(QString, html);
        QFETCH(int, pages);
        QTextDocument document;
        document.setHtml(html);
        PrintRTF(document, 1440, 1440, 1440, 1440);
        QVERIFY(m_recorder->lastJob().pageCount >= pages);
        // Text read back from the PDF matches the document once whitespace is normalised, so no
        // line appears twice or goes missing.
        QCOMPARE(pdfText(m_recorder->lastJob().pdf).simplified(),
                 document.toPlainText().simplified());
    }

    // The margins count from the paper's edge: an unprintable border is subtracted.
    void marginsGiveWhitePaperWhateverTheBorder() {
        // The border is a non-printable frame in twips: 360 at left and right, 270 at top and
        // bottom.
        m_recorder->options().borderTwips = QMarginsF(360, 270, 360, 270);
        QTextDocument document;
        document.setPlainText("x");
        PrintRTF(document, 1440, 1440, 1440, 2880);
        const QRectF rect = m_recorder->lastJob().documentPages[0].rectTwips;
        // On a 12240 by 15840 twips page, left 1440 - 360 = 1080, top 1440 - 270 = 1170, right
        // 12240 - 1440 - 360 = 10440 and bottom 15840 - 2880 - 270 = 12690.
        QCOMPARE(rect, QRectF(QPointF(1440 - 360, 1440 - 270),
                              QPointF(12240 - 1440 - 360, 15840 - 2880 - 270)));
    }

    void theBoxGivenIsNotTouched() {
        QTextEdit box;
        box.setHtml(longLog(30));
        // The modified flag is cleared first, so the check at the end shows that printing does not
        // set it.
        box.document()->setModified(false);
        const QString before = box.toHtml();
        const qreal width = box.document()->textWidth();
        const QSizeF pageSize = box.document()->pageSize();
        PrintRTF(box, 1440, 1440, 1440, 1440);
        QCOMPARE(box.toHtml(), before);
        QCOMPARE(box.document()->textWidth(), width);
        QCOMPARE(box.document()->pageSize(), pageSize);
        QVERIFY(!box.document()->isModified());
        // PrintRTF lays out a copy of the box's document; once it returns, no child document is
        // left behind.
        QVERIFY(!box.document()->findChild<QTextDocument*>()); // the copy is gone
    }

    // Margins that leave no room for one line must end the job, not print for ever.
    void noRoomForALineStopsWithAnError() {
        QTextDocument document;
        document.setPlainText("one\ntwo");
        // With a bottom of 14380 only 20 twips remain below the top margin, and with 15840 no
        // space remains; both are too small for a line.
        for (int bottom : {15840 - 1440 - 20, 15840}) {
            QVERIFY_THROWS_EXCEPTION(AppError, PrintRTF(document, 1440, 1440, 1440, bottom));
            QVERIFY(m_recorder->lastJob().aborted);
            // Both cases throw AppError, and each one still restores the override cursor.
            QVERIFY(!QGuiApplication::overrideCursor()); // the pointer is back
        }
    }

    // A picture taller than a page (here 25 inches) is cut at the margin and goes on over the
    // next pages.
    void aPictureTallerThanAPageRunsOverPages() {
        QImage picture(4, 40, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QTextDocument document;
        // The image is registered as a resource under the name the HTML uses, so the img tag finds
        // it without any file.
        document.addResource(QTextDocument::ImageResource, QUrl("tall.png"), picture);
        document.setHtml("<p>Before</p><p><img src=\"tall.png\" width=\"30\" "
                         "height=\"2400\"></p><p>After</p>");
        PrintRTF(document, 1440, 1440, 1440, 1440);
        const PrintJob& job = m_recorder->lastJob();
        QVERIFY(job.ended);
        // "Before" alone, as the picture does not fit under it; then 9 + 9 + 7 inches of it.
        QCOMPARE(job.pageCount, 4);
        QCOMPARE(job.documentPages.first().text.trimmed(), "Before");
        QCOMPARE(job.documentPages.last().text, "After");
    }

    // Unlike PrintTextArray, which stays silent when cancelled, PrintRTF passes the cancel on to
    // its caller as an AppError.
    void cancellingThePrintDialogReachesTheCaller() {
        m_recorder->cancelNext();
        QTextDocument document;
        try {
            PrintRTF(document, 1440, 1440, 1440, 1440);
            QFAIL("no cancel");
        } catch (const AppError& e) {
            QVERIFY(e.isCancel());
        }
        QVERIFY(m_recorder->jobs().isEmpty());
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestPrinting)
#include "test_printing.moc"
