#pragma once

#include "SelectedLang.h"

#include <QString>
#include <QTranslator>

// The window's texts come from the catalogue (translations/), looked up by their context and
// their English, which is written where they are used. The captions of the commands and menus
// (with their mnemonics) and the messages, notices and undo steps that several places show are
// named by the keys below.

enum class TCaption
{
    cp_Settings,
    cp_Calculate,
    cp_Close,
    cp_CreateEqualTestData,
    cp_CreateRandomTestData,
    cp_CreateIndividualTable,
    cp_PasteDataValues,
    cp_CopyDataToClipboard,
    cp_CopyResultsToClipboard,
    cp_CopyDetailsToClipboard,
    cp_About,
    cp_Undo,
    cp_Redo,
    cp_OpenFile,
    cp_SaveFile,
    cp_SaveFileAs,
    cp_MnuFile,
    cp_MnuEdit,
    cp_MnuData,
    cp_MnuTest,
    cp_MnuHelp,
    cp_MnuOpenRecent,
    cp_Count
};

enum class TWindowText
{
    wt_NoScores,
    wt_FileNoScores,
    wt_HeaderUsed,
    wt_LabelsUsed,
    wt_SeparatorSwitched,
    wt_LabelsOffered,
    wt_UseLabels,
    wt_UndoInterpretation,
    wt_DismissNotice,
    wt_Overflow,
    wt_NotEnoughMemory,
    wt_UnknownError,
    wt_TooLargeToKeep,
    wt_StepPaste,
    wt_StepPasteBlock,
    wt_StepEdit,
    wt_StepClear,
    wt_StepCreateTable,
    wt_StepTestData,
    wt_StepUseLabels,
    wt_StepReadPlainly,
    wt_StepOpenFile,
    wt_ReadingFile,
    wt_ImportTitle,
    wt_ImportSheet,
    wt_ImportLayout,
    wt_LayoutWide,
    wt_LayoutTransposed,
    wt_LayoutLong,
    wt_ImportHeader,
    wt_ImportLabels,
    wt_ChoiceAuto,
    wt_ChoiceYes,
    wt_ChoiceNo,
    wt_ImportDelimiter,
    wt_DelimiterComma,
    wt_DelimiterSemicolon,
    wt_DelimiterTab,
    wt_ImportDecimal,
    wt_DecimalPoint,
    wt_DecimalComma,
    wt_ImportCodingColumn,
    wt_ImportRaterColumn,
    wt_ImportScoreColumn,
    wt_ImportItemColumn,
    wt_ChoiceNone,
    wt_SheetsAsItems,
    wt_ImportItems,
    wt_ColumnNumbered,
    wt_ImportPreview,
    wt_ImportSize,
    wt_ImportSizeOfLines,
    wt_PreviewCancelled,
    wt_ButtonCancel,
    wt_CalculationCancelled,
    wt_ComputingICCs,
    wt_NotANumber,
    wt_LabelsCounted,
    wt_KeepFirstColumn,
    wt_StepKeepFirstColumn,
    wt_LongRead,
    wt_NamesLeftOut,
    wt_AverageColumnSetAside,
    wt_AverageRowSetAside,
    wt_KeepAverages,
    wt_StepKeepAverages,
    wt_FieldRefused,
    wt_Count
};

// The text in the language: the catalogue's, or the English as written.
QString Tr(TSelectedLang language, const char *context, const char *english);

// The caption with its mnemonic marker ("&File").
QString CaptionText(TCaption caption, TSelectedLang language);
// The caption as a tooltip shows it: without the marker.
QString PlainCaption(TCaption caption, TSelectedLang language);
QString WindowText(TWindowText text, TSelectedLang language);
// A file dialog's filter: the description in the window's language and the patterns, which are
// no text ("CSV file (*.csv)").
QString FileFilter(const QString &description, const char *patterns);
// An error message of the engine in the language; messages it does not know stay as they are.
QString EngineMessage(const QString &english, TSelectedLang language);

// Serves tr() and QCoreApplication::translate() from the catalogue in the window's language;
// Qt's own texts are left to Qt.
class TCatalogueTranslator : public QTranslator
{
    Q_OBJECT

public:
    using QTranslator::QTranslator;

    TSelectedLang Language() const { return FLanguage; }
    void SetLanguage(TSelectedLang language) { FLanguage = language; }

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    TSelectedLang FLanguage = defaultLang;
};
