// Usage: raterix_bench_ui [scenario]   (no argument: every scenario, each in its own process)
#include "ICCTestMainUnit.h"
#include "ModalSeam.h"
#include "QV_ICCCalculationUnit.h"
#include "TablePropertiesUnit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

double ResidentMB()
{
    long pages = 0;
    long resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double Milliseconds(const std::function<void()> &step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

struct TWindow
{
    TWindow()
    {
        Form.show();
        Settle();
    }
    QAction *Action(const char *name)
    {
        return Form.findChild<QAction *>(QString::fromLatin1(name));
    }
    TFormMain Form;
};

// Undo, then redo, of the last step, each with the paint after it.
std::pair<double, double> UndoAndRedo(TWindow &window)
{
    const double undoMs = Milliseconds([&] {
        window.Action("ActUndo")->trigger();
        Settle();
    });
    const double redoMs = Milliseconds([&] {
        window.Action("ActRedo")->trigger();
        Settle();
    });
    return {undoMs, redoMs};
}

void Report(const char *what, double ms, double mb)
{
    std::printf("  %-46s %10.2f ms %10.1f MB\n", what, ms, mb);
}

// Hands a table computed already to the window, as a new table without history.
void ShowNewTable(TFormMain &form, std::unique_ptr<TICCCalculation> table)
{
    form.Document().ReplaceTable(std::move(table), TRatingDocument::TReplaceKind::rk_New,
                                 TWindowText::wt_StepCreateTable, {}, false);
}

std::unique_ptr<TICCCalculation> EmptyTable(int raters, int codings)
{
    auto table = std::make_unique<TICCCalculation>();
    table->InitTable(raters, codings);
    table->DoCalculation();
    return table;
}

// ShowDataInGrid on a declared 10,000 x 10,000 table with no scores, against a 10 x 10 one.
void ShowEmptyHuge()
{
    TWindow window;
    TFormMain &form = window.Form;
    ShowNewTable(form, EmptyTable(10, 10));
    const double small = Milliseconds([&] { form.ShowDataInGrid(); });
    Settle();

    const double before = ResidentMB();
    std::unique_ptr<TICCCalculation> huge;
    double engineMs = Milliseconds([&] { huge = EmptyTable(10000, 10000); });
    ShowNewTable(form, std::move(huge));
    const double engine = ResidentMB();
    const double showMs = Milliseconds([&] { form.ShowDataInGrid(); });
    const double paintMs = Milliseconds(Settle);
    const double after = ResidentMB();
    std::printf("ShowDataInGrid, empty 10,000 x 10,000 table (10^8 cells)\n");
    Report("engine: InitTable + DoCalculation", engineMs, engine - before);
    Report("window: ShowDataInGrid 10 x 10", small, 0);
    Report("window: ShowDataInGrid 10,000 x 10,000", showMs, after - engine);
    Report("window: first paint after it", paintMs, 0);
}

// ShowDataInGrid on a filled 5,000 x 5,000 table: the window adds nothing per cell.
void ShowFilledLarge()
{
    constexpr int size = 5000;
    TWindow window;
    TFormMain &form = window.Form;
    const double before = ResidentMB();
    auto table = std::make_unique<TICCCalculation>();
    const double engineMs = Milliseconds([&] {
        table->InitTable(size, size);
        for (int r = 0; r < size; ++r)
            for (int i = 0; i < size; ++i)
                table->SetEventData(r, i, (r + 3 * i) % 10);
        table->DoCalculation();
    });
    ShowNewTable(form, std::move(table));
    const double engine = ResidentMB();
    const double showMs = Milliseconds([&] { form.ShowDataInGrid(); });
    const double paintMs = Milliseconds(Settle);
    const double after = ResidentMB();
    std::printf("ShowDataInGrid, filled 5,000 x 5,000 table (2.5 x 10^7 scores)\n");
    Report("engine: fill + DoCalculation", engineMs, engine - before);
    Report("window: ShowDataInGrid + first paint", showMs + paintMs, after - engine);
}

std::string Block(int raters, int codings)
{
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < codings; ++i) {
        for (int r = 0; r < raters; ++r) {
            text += std::to_string(random() % 10) + "." + std::to_string(random() % 10);
            text += r + 1 < raters ? "\t" : "\r\n";
        }
    }
    return text;
}

// Paste of a 1,000 x 1,000 block: the engine's PasteDataValues against the whole command.
void Paste1000()
{
    const std::string block = Block(1000, 1000);
    TWindow window;
    TICCCalculation engineOnly;
    const double engineBefore = ResidentMB();
    const double engineMs = Milliseconds([&] { engineOnly.PasteDataValues(block, {".", ","}); });
    const double engineMB = ResidentMB() - engineBefore;
    QGuiApplication::clipboard()->setText(QString::fromStdString(block));
    const double before = ResidentMB();
    const double windowMs = Milliseconds([&] { window.Action("ActPasteDataValues")->trigger(); });
    const double paintMs = Milliseconds(Settle);
    const double after = ResidentMB();
    const double recalcMs = Milliseconds([&] { window.Action("ActCalculate")->trigger(); });
    const double clipboardMs =
        Milliseconds([&] { (void)QGuiApplication::clipboard()->text().toUtf8(); });
    const double resultsMs = Milliseconds([&] { window.Form.CalculateAndShowResults(); });
    std::printf("Paste of a 1,000 x 1,000 block (%zu bytes of text)\n", block.size());
    Report("engine: PasteDataValues", engineMs, engineMB);
    Report("window: paste command", windowMs, after - before);
    Report("  of which clipboard text to UTF-8", clipboardMs, 0);
    Report("  of which CalculateAndShowResults", resultsMs, 0);
    Report("window: first paint after it", paintMs, 0);
    Report("window: Recalculate right after", recalcMs, 0);
    std::printf("  window / engine: %.2f\n", windowMs / engineMs);

    // The step keeps both tables with their results: undo and redo exchange them and redraw.
    const auto [undoMs, redoMs] = UndoAndRedo(window);
    Report("window: undo of the paste, with paint", undoMs, 0);
    Report("window: redo of the paste, with paint", redoMs, 0);
    std::printf("  undo / paste command: %.2f\n", undoMs / windowMs);
}

// "Create table" 10,000 x 10,000, then Recalculate: nothing may be stored per empty cell.
void CreateAndRecalculate()
{
    TWindow window;
    TICCCalculation engineOnly;
    const double engineMs = Milliseconds([&] {
        engineOnly.InitTable(10000, 10000);
        engineOnly.DoCalculation();
    });
    TModalSeam::SetNextAnswer([](QDialog &dialog) -> int {
        auto &create = static_cast<TFormCreateTable &>(dialog);
        create.SpinEditNumRater->setValue(10000);
        create.SpinEditNumCases->setValue(10000);
        create.Button3->click();
        return dialog.result();
    });
    const double before = ResidentMB();
    const double createMs =
        Milliseconds([&] { window.Action("ActCreateIndividualTable")->trigger(); });
    Settle();
    const double created = ResidentMB();
    const double recalcMs = Milliseconds([&] { window.Action("ActCalculate")->trigger(); });
    Settle();
    const double after = ResidentMB();
    std::printf("Create table 10,000 x 10,000, then Recalculate\n");
    Report("engine: InitTable + DoCalculation", engineMs, 0);
    Report("window: Create table (OK)", createMs, created - before);
    Report("window: Recalculate", recalcMs, after - created);
    std::printf("  Recalculate / engine: %.2f\n", recalcMs / engineMs);
}

// A 57 MB CSV opened over a table on screen, then undone and redone. The grid shows the old
// table until the new one is read and computed.
void OpenLargeCsv()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.csv"));
    std::mt19937 random(11);
    {
        std::string text;
        text.reserve(size_t{58} << 20);
        while (text.size() < size_t{57} << 20) {
            for (int r = 0; r < 10; ++r) {
                text += std::to_string(random() % 10) + "." + std::to_string(random() % 10);
                text += r + 1 < 10 ? "," : "\r\n";
            }
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()))
            return;
    }
    TWindow window;
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n2\t3\r\n3\t3\r\n"));
    window.Action("ActPasteDataValues")->trigger();
    Settle();
    const double before = ResidentMB();
    const double openMs = Milliseconds([&] { window.Form.OpenFile(path); });
    Settle();
    const double after = ResidentMB();
    const auto [undoMs, redoMs] = UndoAndRedo(window);
    std::printf("Open of a 57 MB CSV (%d codings x 10 raters)\n",
                window.Form.ICCCalculation().maxcoding());
    Report("window: open, read and computed", openMs, after - before);
    Report("window: undo of the open, with paint", undoMs, 0);
    Report("window: redo of the open, with paint", redoMs, 0);
}

const std::map<std::string, void (*)()> Scenarios{
    {"open-large-csv", OpenLargeCsv},
    {"show-empty-huge", ShowEmptyHuge},
    {"show-filled-large", ShowFilledLarge},
    {"paste-1000", Paste1000},
    {"create-recalculate", CreateAndRecalculate},
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        int failures = 0;
        for (const auto &[name, run] : Scenarios)
            failures += std::system((std::string(argv[0]) + " " + name).c_str()) != 0;
        return failures;
    }
    const auto scenario = Scenarios.find(argv[1]);
    if (scenario == Scenarios.end()) {
        std::fprintf(stderr, "unknown scenario %s\n", argv[1]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // No splash wait, no first-start dialog.
    TModalSeam::SetInteractive(false);
    scenario->second();
    return 0;
}
