// Random command sequences on the document alone, checked after every step: the file it would
// save reads back as its table, the modified state says whether the table differs from its file,
// the notice belongs to the table shown, the results are those of a fresh computation, and undo
// and redo walk the same tables back and forth.
#include "ICCDetails.h"
#include "ICCReport.h"
#include "ItemSet.h"
#include "LocaleNumberFormat.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingDocument.h"
#include "RatingFileWriter.h"
#include "TableSteps.h"

#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Sequences = 2000;
constexpr int StepsPerSequence = 60;

// The scores up to the last rater and coding with one: a workbook keeps no empty column at
// its end, and an empty rater takes no part in any figure.
std::string TrimmedScores(const TICCCalculation &table)
{
    int32_t raters = 0;
    int32_t codings = 0;
    for (int32_t r = 0; r < table.maxrater(); ++r)
        for (int32_t i = 0; i < table.maxcoding(); ++i)
            if (table.HasEventData(r, i)) {
                raters = std::max(raters, r + 1);
                codings = std::max(codings, i + 1);
            }
    std::string text;
    for (int32_t i = 0; i < codings; ++i) {
        for (int32_t r = 0; r < raters; ++r)
            text += (r ? "\t" : "") +
                    (table.HasEventData(r, i) ? std::to_string(table.GetEventData(r, i)) : "");
        text += "\n";
    }
    return text;
}

// Scores and names: what a file has to give back.
std::string Content(const TICCCalculation &table)
{
    std::string raters;
    for (int32_t r = 0; table.HasRaterNames() && r < table.maxrater(); ++r)
        raters += "|" + table.GetRaterName(r);
    std::string codings;
    for (int32_t i = 0; table.HasCodingNames() && i < table.maxcoding(); ++i)
        codings += "|" + table.GetCodingName(i);
    // Names all empty are no names, and so are codings named by their numbers: every file
    // writes a table without names that way.
    std::string numbered;
    for (int32_t i = 0; i < table.maxcoding(); ++i)
        numbered += "|" + std::to_string(i + 1);
    const auto named = [](const std::string &names) {
        return names.find_first_not_of('|') != std::string::npos ? names : std::string();
    };
    return TrimmedScores(table) + "#" + named(raters) + "#" +
           (codings == numbered ? std::string() : named(codings));
}

std::string ScoresOf(const TICCCalculation &table)
{
    return table.GetDataAsClipboardFormat({".", ","});
}

std::unique_ptr<TICCCalculation> Read(const QString &path, const TReadOptions &options)
{
    auto table = std::make_unique<TICCCalculation>();
    StoreInCalculation(ReadRatingFile(path.toStdString(), options, {".", ","}), *table);
    return table;
}

void Write(const QString &path, const std::string &text)
{
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

class TSequence
{
public:
    TSequence(uint64_t seed, const QTemporaryDir &dir)
        : FRandom(seed)
        , FDir(dir)
    {
        FDocument.SetDropHistoryQuestion([] { return true; });
        FFiles = {
            FDir.filePath(QStringLiteral("header.csv")), FDir.filePath(QStringLiteral("plain.tsv")),
            FDir.filePath(QStringLiteral("german.csv")),
            FDir.filePath(QStringLiteral("labels.txt")), FDir.filePath(QStringLiteral("long.csv"))};
        Write(FFiles[0], "Anna,Ben,Cleo\r\n1,2,3\r\n2,2,4\r\n3,4,4\r\n5,,4\r\n");
        Write(FFiles[1], "1\t2\n3\t4\n5\t5\n");
        Write(FFiles[2], "1;2,5\r\n3;4,5\r\n2;2\r\n");
        Write(FFiles[3], "1\t4\t5\n2\t3\t3\n3\t5\t4\n4\t1\t2\n");
        Write(FFiles[4], "coding,rater,score\n1,1,3\n1,2,4\n2,1,2\n2,2,\n3,1,5\n3,2,5\n");
        FItemsFile = FDir.filePath(QStringLiteral("items.csv"));
        Write(FItemsFile, "item,coding,rater,score\nA,1,1,1\nA,1,2,2\nA,2,1,3\nA,2,2,3\n"
                          "A,3,1,5\nA,3,2,4\nB,1,1,2\nB,1,2,2\nB,2,1,4\nB,2,2,5\n");
        FHistory = {Content(FDocument.Table())};
    }

    void Run()
    {
        for (int step = 0; step < StepsPerSequence && !QTest::currentTestFailed(); ++step) {
            const int before = FDocument.UndoStack().index();
            const int count = FDocument.UndoStack().count();
            const int what = U(16);
            const std::string shown = Content(FDocument.Table());
            try {
                FStepName = Apply(what);
            } catch (const TICCError &) {
                // Refused: the table whose ICC cannot be computed replaces nothing.
                FStepName = QStringLiteral("refused");
                QCOMPARE(Content(FDocument.Table()), shown);
            } catch (const TRatingFileError &) {
                // A file written over as another layout than its first row names.
                FStepName = QStringLiteral("unreadable");
                QCOMPARE(Content(FDocument.Table()), shown);
            }
            if (qEnvironmentVariableIsSet("RATERIX_TRACE"))
                qDebug() << FStepName << FDocument.File().Path << FDocument.UndoStack().index();
            Track(before, count);
            Check();
            CheckItems();
        }
        WalkHistory();
    }

private:
    int U(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

    QString Apply(int what)
    {
        const TICCCalculation &table = FDocument.Table();
        const TNumberFormat locale{".", ","};
        switch (what) {
        case 0:
        case 1: { // type into a cell, or clear it
            if (table.maxrater() == 0)
                return QStringLiteral("nothing to type into");
            const int r = U(table.maxrater());
            const int i = U(table.maxcoding());
            const double after = what == 0 ? U(9) + 0.5 * U(2) : MissingValue;
            const double before = table.GetEventData(r, i);
            if (before != after)
                FDocument.ApplyCells({{r, i, before, after}}, what == 0
                                                                  ? TWindowText::wt_StepEdit
                                                                  : TWindowText::wt_StepClear);
            return QStringLiteral("cell %1,%2").arg(r).arg(i);
        }
        case 2: { // the paste command
            const std::string text = U(2) ? "R1\tR2\tR3\n1\t2\t3\n4\t4\t5\n2\t3\t2\n"
                                          : "1\t2\n2\t2\n" + std::to_string(U(9)) + "\t3\n";
            FDocument.Paste(QByteArray::fromStdString(text), {}, locale, TWindowText::wt_StepPaste);
            return QStringLiteral("paste");
        }
        case 3: { // create table
            auto created = std::make_unique<TICCCalculation>();
            created->InitTable(1 + U(3), 1 + U(4));
            created->DoCalculation();
            FDocument.ReplaceTable(std::move(created), TRatingDocument::TReplaceKind::rk_New,
                                   TWindowText::wt_StepCreateTable, {}, false);
            return QStringLiteral("create");
        }
        case 4: { // test data
            auto data = std::make_unique<TICCCalculation>();
            const int raters = 2 + U(3);
            const int codings = 3 + U(4);
            data->InitTable(raters, codings);
            for (int r = 0; r < raters; ++r)
                for (int i = 0; i < codings; ++i)
                    data->SetEventData(r, i, U(6));
            FDocument.ReplaceTable(std::move(data), TRatingDocument::TReplaceKind::rk_New,
                                   TWindowText::wt_StepTestData);
            return QStringLiteral("test data");
        }
        case 5:
        case 6: { // open
            const QString path = FFiles[static_cast<size_t>(U(static_cast<int>(FFiles.size())))];
            TReadOptions options;
            if (path.endsWith(QStringLiteral("german.csv")))
                options.DecimalSeparator = ",";
            // As a file opened without the import dialog: its first row names the layout.
            const bool detect = U(2) == 0;
            FDocument.Open(path, options, locale, detect);
            return (detect ? QStringLiteral("open as named ") : QStringLiteral("open ")) + path;
        }
        case 7: // save
            if (FDocument.File().Untitled() || FDocument.HasItems() ||
                !OutputFormatFor(FDocument.File().Path.toStdString()))
                return QStringLiteral("no save");
            FDocument.Save(FDocument.File().Path, defaultLang, locale);
            return QStringLiteral("save");
        case 8: { // save as
            static const char *const names[] = {"saved.csv", "saved.tsv", "saved.xlsx"};
            const QString path = FDir.filePath(QString::fromLatin1(names[U(3)]));
            FDocument.Save(path, defaultLang, locale);
            if (std::find(FFiles.begin(), FFiles.end(), path) == FFiles.end())
                FFiles.push_back(path);
            return QStringLiteral("save as ") + path;
        }
        case 9:
        case 10:
            FDocument.UndoStack().undo();
            return QStringLiteral("undo");
        case 11:
            FDocument.UndoStack().redo();
            return QStringLiteral("redo");
        case 12: // the notice's answers
            if (FDocument.Notice().Source == TReadNotice::TSource::ns_None)
                return QStringLiteral("no notice");
            FDocument.Reread(
                U(2) ? TInterpretOptions{TInterpretChoice::ic_No, TInterpretChoice::ic_No, false}
                     : TInterpretOptions{TInterpretChoice::ic_Auto, TInterpretChoice::ic_Yes, true},
                locale, TWindowText::wt_StepReadPlainly);
            return QStringLiteral("reread");
        case 13: // items
            if (!FDocument.HasItems()) {
                FDocument.Open(FItemsFile, {}, locale, true);
                return QStringLiteral("open items");
            }
            if (U(3) == 0) {
                FDocument.ComputeItemResults(defaultLang);
                if (!QTest::qWaitFor(
                        [this] { return FDocument.ItemResults(defaultLang) != nullptr; }))
                    QTest::qFail("the items' figures never came", __FILE__, __LINE__);
                return QStringLiteral("compute items");
            }
            FDocument.SelectItem(U(FDocument.Items()->Count()));
            return QStringLiteral("select item");
        case 14: // the confidence level
            FDocument.SetConfidence(U(2) ? 0.9 : DefaultConfidence);
            return QStringLiteral("level");
        default: // recompute
            FDocument.Recompute();
            return QStringLiteral("recompute");
        }
    }

    // The history's tables as a model: a step pushed replaces the redo tail, an undo or redo
    // moves along it.
    void Track(int before, int count)
    {
        const QUndoStack &stack = FDocument.UndoStack();
        const std::string now = Content(FDocument.Table());
        const bool moved =
            FStepName == QStringLiteral("undo") || FStepName == QStringLiteral("redo");
        if (FStepName == QStringLiteral("open items") ||
            FStepName == QStringLiteral("select item")) {
            // Another history: only the position shown is known.
            FHistory.assign(static_cast<size_t>(stack.count() + 1), std::string());
            FHistory[static_cast<size_t>(stack.index())] = now;
        } else if (!moved && stack.index() == before + 1 && stack.count() == stack.index()) {
            FHistory.resize(static_cast<size_t>(before + 1));
            FHistory.push_back(now);
        } else if (stack.count() == 0) {
            FHistory = {now};
        } else {
            QVERIFY2(stack.count() == count, qPrintable(FStepName));
            const std::string &expected = FHistory[static_cast<size_t>(stack.index())];
            if (!expected.empty())
                QVERIFY2(now == expected, qPrintable(FStepName));
        }
    }

    void Check()
    {
        const TICCCalculation &table = FDocument.Table();
        const QString where = FStepName;

        // What Save writes reads back as the table; a file without a score reads as none.
        const bool scores = ScoresOf(table).find_first_of("0123456789") != std::string::npos;
        if (scores) {
            const QString scratch = FDir.filePath(QStringLiteral("scratch.csv"));
            SaveRatingFile(scratch.toStdString(), table, {});
            const std::string back = ScoresOf(*Read(scratch, {}));
            QVERIFY2(back == ScoresOf(table),
                     qPrintable(where + u'\n' + QString::fromStdString(ScoresOf(table)) + u'\n' +
                                QString::fromStdString(back)));
        }

        // Modified exactly when the table differs from its file.
        const TFileIdentity &file = FDocument.File();
        // One item alone is never saved over the file of them all.
        QVERIFY2(!file.Items || FDocument.HasItems(), qPrintable(where));
        if (!file.Untitled() && !FDocument.HasItems() && scores) {
            const std::string read = Content(*Read(file.Path, file.Options));
            const bool differs = read != Content(table);
            QVERIFY2(FDocument.IsModified() == differs,
                     qPrintable(where + u' ' + file.Path + u'\n' + QString::fromStdString(read) +
                                u'\n' + QString::fromStdString(Content(table))));
        }

        // A notice describes the table as read: nothing typed since.
        const TReadNotice &notice = FDocument.Notice();
        if (notice.Source == TReadNotice::TSource::ns_File)
            QVERIFY2(Content(*Read(notice.Path, notice.Options)) == Content(table),
                     qPrintable(where));
        if (notice.Source == TReadNotice::TSource::ns_Paste) {
            size_t present = 0;
            for (int32_t r = 0; r < table.maxrater(); ++r)
                for (int32_t i = 0; i < table.maxcoding(); ++i)
                    present += table.HasEventData(r, i) ? 1 : 0;
            QVERIFY2(notice.Interpretation.Scores == present, qPrintable(where));
        }

        // The results are those of the table shown, at the level in force.
        const TDocumentResults &results = FDocument.Results();
        if (results.State == TDocumentResults::TState::rs_Computed) {
            std::unique_ptr<TICCCalculation> fresh = table.Clone();
            fresh->DoCalculation();
            QVERIFY2(BuildICCReport(*fresh, defaultLang, {".", ","}) ==
                         BuildICCReport(table, defaultLang, {".", ","}),
                     qPrintable(where));
            if (results.Analysis)
                QVERIFY2(BuildICCDetails(ComputeICCAnalysis(*fresh, FDocument.Confidence()),
                                         defaultLang, {".", ","}) ==
                             BuildICCDetails(*results.Analysis, defaultLang, {".", ","}),
                         qPrintable(where));
        }
    }

    // The items' figures shown are those of every item's table now, at the level in force.
    void CheckItems()
    {
        const std::vector<TItemResult> *results = FDocument.ItemResults(defaultLang);
        if (results == nullptr)
            return;
        std::vector<std::unique_ptr<TICCCalculation>> tables = FDocument.ItemTables();
        QVERIFY2(results->size() == tables.size(), qPrintable(FStepName));
        const std::vector<std::optional<TBilingual>> failures = FDocument.Items()->ReadFailures();
        for (size_t i = 0; i < tables.size(); ++i) {
            if (failures[i])
                continue;
            const TItemResult fresh =
                ComputeItemResult(*tables[i], FDocument.Confidence(), defaultLang);
            QVERIFY2(ItemDelimitedLine("x", fresh, ',', TICCFormKind::fk_ICCA1) ==
                         ItemDelimitedLine("x", (*results)[i], ',', TICCFormKind::fk_ICCA1),
                     qPrintable(FStepName));
        }
    }

    // Undoing every step returns to the first table, redoing every step to the last.
    void WalkHistory()
    {
        QUndoStack &stack = FDocument.UndoStack();
        const std::string last = Content(FDocument.Table());
        const int top = stack.index();
        while (stack.canUndo()) {
            stack.undo();
            Check();
        }
        if (!FHistory.front().empty())
            QCOMPARE(Content(FDocument.Table()), FHistory.front());
        for (int i = 0; i < top && stack.canRedo(); ++i) {
            stack.redo();
            Check();
        }
        QCOMPARE(Content(FDocument.Table()), last);
    }

    std::mt19937_64 FRandom;
    const QTemporaryDir &FDir;
    TRatingDocument FDocument;
    std::vector<QString> FFiles;
    QString FItemsFile;
    std::vector<std::string> FHistory;
    QString FStepName;
};

} // namespace

class TestDocumentModel : public QObject
{
    Q_OBJECT

private slots:
    void RandomSequencesKeepEveryInvariant()
    {
        for (uint64_t seed = 1; seed <= Sequences; ++seed) {
            QTemporaryDir dir;
            TSequence sequence(seed, dir);
            sequence.Run();
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("seed %1").arg(seed)));
        }
    }

    // A table without a score is not written: opened, its file would be refused, and a workbook
    // of it read its column of coding numbers as a rater's scores.
    void ScorelessTableIsNotSaved()
    {
        QTemporaryDir dir;
        TRatingDocument document;
        auto created = std::make_unique<TICCCalculation>();
        created->InitTable(1, 1);
        document.ReplaceTable(std::move(created), TRatingDocument::TReplaceKind::rk_New,
                              TWindowText::wt_StepCreateTable, {}, false);
        for (const char *name : {"empty.xlsx", "empty.csv"}) {
            const QString path = dir.filePath(QString::fromLatin1(name));
            try {
                document.Save(path, defaultLang, {".", ","});
                QFAIL(name);
            } catch (const TRatingFileError &error) {
                QCOMPARE(error.Message(defaultLang),
                         std::string(name) + ": the table holds no scores to save");
            }
            QVERIFY(!QFile::exists(path));
            QVERIFY(document.File().Untitled());
        }
    }

    // The scenario of a lost file: open B over A, undo, save. The save goes to A's name, or
    // asks for one; B keeps its content.
    void UndoingAnOpenRestoresTheFileBefore()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.csv"));
        const QString b = dir.filePath(QStringLiteral("b.csv"));
        Write(b, "1;2,5\r\n3;4,5\r\n2;2\r\n");
        TRatingDocument document;
        const TNumberFormat locale{".", ","};
        document.Paste("1\t2\n3\t4\n", {}, locale, TWindowText::wt_StepPaste);
        document.Save(a, defaultLang, locale);
        QVERIFY(!document.IsModified());
        TReadOptions german;
        german.DecimalSeparator = ",";
        document.Open(b, german, locale);
        QCOMPARE(document.File().Path, b);
        QVERIFY(!document.IsModified());
        QVERIFY(document.Notice().Source == TReadNotice::TSource::ns_File);

        document.UndoStack().undo();
        QCOMPARE(document.File().Path, a);
        QVERIFY(!document.IsModified());
        // The paste's own notice is back with its table.
        QVERIFY(document.Notice().Source == TReadNotice::TSource::ns_Paste);

        document.UndoStack().redo();
        QCOMPARE(document.File().Path, b);
        QVERIFY(!document.IsModified());
        QVERIFY(document.Notice().Source == TReadNotice::TSource::ns_File);
    }
};

QTEST_MAIN(TestDocumentModel)
#include "DocumentModelTest.moc"
