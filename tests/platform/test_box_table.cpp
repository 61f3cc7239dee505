/*
 * Tests the BoxTable builder, which turns a constant table of parts into group boxes and boxes on
 * the pages it is given. Each part names a page number, a frame, a caption, a box name, a shape, a
 * placement and optionally a field. Each test builds one table onto fresh pages and checks the
 * lookups of the returned Built: frames, boxes, boxes in a frame, frames of a page and fields. It
 * then checks geometry once the pages are shown or laid out, or binds a page's boxes to a
 * DataControl.
 */
#include "WindowTestSupport.h"
#include "platform/database/DataControl.h"
#include "platform/widgets/BoxTable.h"
#include "platform/widgets/Twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

using BoxTable::cell;
using BoxTable::Full;
using BoxTable::next;
using BoxTable::rect;
using BoxTable::rectAtLeast;
using BoxTable::Shape;

// Frame1's first row has no box and only gives the frame its title "Kind". The two options share
// that frame, and its Stretch row keeps them at their own size. Frame3 alone is on page 2, so it
// lands on the second page.
constexpr BoxTable::Part Stacked[] = {
    {1, "Frame1", "Kind"},
    {1, "Frame1", "Fee", "Option1", Shape::Option},
    {1, "Frame1", "Disbursement", "Option2", Shape::Option},
    {1, "Frame1", nullptr, nullptr, Shape::Stretch},
    {1, "Frame2", "Amount", "Text1", Shape::Line, next(), "Amount"},
    {2, "Frame3", "Notes", "Text2", Shape::Text, next(), "notes"},
};

// Frame3's cell at row 1 is given two more numbers; the test expects it to span the full width of
// both columns.
constexpr BoxTable::Part Gridded[] = {
    {1, "Frame1", "Left", "Text1", Shape::Line, cell(0, 0)},
    {1, "Frame2", "Right", "Text2", Shape::ShortText, cell(0, 1)},
    {1, "Frame3", "Notes", "Text3", Shape::Text, cell(1, 0, 1, 2)},
};

// Text1 sits in Frame1 at 100 twips from its left and ends at Full / 2 - 100 twips (100 + Full / 2
// - 200). Slider1 is a Placed part with no frame; the test creates it after the build.
constexpr BoxTable::Part InTwips[] = {
    {1, "Frame1", "Half", nullptr, Shape::None, rect(0, 0, Full / 2, Full - 300)},
    {1, "Frame1", nullptr, "Text1", Shape::Line, rectAtLeast(100, 300, Full / 2 - 200, 0)},
    {1, nullptr, nullptr, "Slider1", Shape::Placed, rect(Full / 2, 0, Full / 2, Full)},
};

// The caller owns the returned page; the layout goes with it.
QWidget* pageWith(QLayout* layout) {
    auto* page = new QWidget;
    page->setLayout(layout);
    return page;
}

} // namespace

// The machinery every window's table of boxes goes through; the windows' own tables are
// checked by their windows' tests and screenshots.
class TestBoxTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test slot.
    void init() { TestSupport::freshProgram(); }

    void rowsNamingOneFrameShareItAndAStretchKeepsTheirSize() {
        QWidget* column = pageWith(new QVBoxLayout);
        std::unique_ptr<QWidget> window(column);
        QWidget* second = pageWith(new QVBoxLayout);
        // Parenting the second page to the first lets the one unique_ptr delete both.
        second->setParent(column);
        const BoxTable::Built built = BoxTable::build(Stacked, {column, second}, {Qt::Horizontal});
        QGroupBox* frame = built.frame("Frame1");
        QVERIFY(frame);
        QCOMPARE(frame->title(), QStringLiteral("Kind"));
        const QList<QWidget*> options = built.boxesIn(frame);
        QCOMPARE(options.size(), 2);
        QCOMPARE(options.at(1), built.box("Option2"));
        QCOMPARE(built.box<QRadioButton>("Option2")->text(), QStringLiteral("Disbursement"));
        QCOMPARE(built.frames(1), (QList<QGroupBox*>{frame, built.frame("Frame2")}));
        QCOMPARE(built.frames(2), QList<QGroupBox*>{built.frame("Frame3")});
        // The box's parent is its frame, and the frame's parent is page 2.
        QCOMPARE(built.box("Text2")->parentWidget()->parentWidget(), second);

        column->resize(600, 300);
        column->show();
        QVERIFY(QTest::qWaitForWindowExposed(column));
        // The options stand side by side at their own size, from the frame's start; one box
        // fills its frame.
        QCOMPARE(options.at(0)->y(), options.at(1)->y());
        // A right edge short of half the frame shows the stretch kept the options at their own
        // width.
        QVERIFY(options.at(1)->geometry().right() < frame->width() / 2);
        QVERIFY(built.box("Text1")->width() > built.frame("Frame2")->width() * 9 / 10);
    }

    void aGridGivesItsColumnsEqualSharesAndTheTextRowTheHeightLeft() {
        QWidget* page = pageWith(new QGridLayout);
        std::unique_ptr<QWidget> window(page);
        const BoxTable::Built built = BoxTable::build(Gridded, {page});
        page->resize(500, 400);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page));
        // Allows one pixel, since an odd width cannot split evenly.
        QVERIFY(qAbs(built.frame("Frame1")->width() - built.frame("Frame2")->width()) <= 1);
        // More than 300 of the 400 pixels shows the Text row took the height the Line row left.
        QVERIFY(built.frame("Frame3")->height() > 300);
        const QMargins margins = page->layout()->contentsMargins();
        // Spanning both columns, Frame3 fills the page's width inside its margins.
        QCOMPARE(built.frame("Frame3")->width(), page->width() - margins.left() - margins.right());
    }

    // The page is never shown; layOut(size) applies the twips rectangles directly for each size.
    void twipsRectanglesFollowThePageAlsoForAPartMadeAfterTheBuild() {
        auto page = std::make_unique<QWidget>();
        const BoxTable::Built built = BoxTable::build(InTwips, {page.get()});
        // Made after build, the slider is still found by its object name when layOut runs.
        auto* slider = new QSlider(Qt::Horizontal, page.get());
        slider->setObjectName(QStringLiteral("Slider1"));
        QGroupBox* frame = built.frame("Frame1");
        QVERIFY(!frame->layout()); // its box is placed by its own rectangle
        for (const QSize size : {QSize(400, 300), QSize(600, 200)}) {
            built.layOut(size);
            // The expected pixels go through the same twips conversion as the code, so rounding
            // matches. At 400x300 the frame must be (0, 0, 200, toPixels(fromPixels(300) - 300)).
            const double width = Twips::fromPixels(size.width());
            const double height = Twips::fromPixels(size.height());
            QCOMPARE(frame->geometry(),
                     QRect(0, 0, size.width() / 2, Twips::toPixels(height - 300)));
            QCOMPARE(slider->geometry(),
                     QRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height()));
            QWidget* box = built.box("Text1");
            QCOMPARE(box->parentWidget(), frame);
            QCOMPARE(box->x(), Twips::toPixels(100));
            // right() + 1 is the exclusive right edge, x plus width.
            QCOMPARE(box->geometry().right() + 1, Twips::toPixels(width / 2 - 100));
            QVERIFY(box->height() >= box->sizeHint().height()); // never less than it needs
        }
    }

    // bind(control, page) returns the bound fields of one page's boxes only. Page 1 has Amount;
    // page 2 has notes, a Text box.
    void eachPageIsBoundToItsOwnControlAndFieldsAreFoundWithoutCase() {
        QWidget* column = pageWith(new QVBoxLayout);
        std::unique_ptr<QWidget> window(column);
        QWidget* second = pageWith(new QVBoxLayout);
        second->setParent(column);
        const BoxTable::Built built = BoxTable::build(Stacked, {column, second});
        DataControl first;
        DataControl other;
        const QList<BoundField*> onFirst = built.bind(&first, 1);
        QCOMPARE(onFirst.size(), 1);
        QCOMPARE(onFirst.first()->field(), QStringLiteral("Amount"));
        const QList<BoundField*> onSecond = built.bind(&other, 2);
        QCOMPARE(onSecond.size(), 1);
        QCOMPARE(onSecond.first()->kind(), BoundField::Text);
        // Looked up in capitals to show the field name is matched without regard to case.
        const BoxTable::Made* notes = built.ofField(QStringLiteral("NOTES"));
        QVERIFY(notes);
        QCOMPARE(notes->page, 2);
        QCOMPARE(notes->caption, QStringLiteral("Notes"));
        QCOMPARE(notes->box, built.box<QTextEdit>("Text2"));
        // "Kind" is only a frame caption, not a field, so no box is found.
        QVERIFY(!built.ofField(QStringLiteral("Kind")));
    }
};

VELLAGON_WINDOW_TEST_MAIN(TestBoxTable)
#include "test_box_table.moc"
