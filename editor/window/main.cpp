// lumcraft8: the message editor. Composes messages, checks them into the
// effect program, previews them in lumsim8 and sends them to the sign.
// Usage: lumcraft8 [FILE.abc]; lumcraft8 --version; lumcraft8 --restore ID, as an editor restoring
// several recovery copies starts another for each after the first.
#include "common/datadir/data_folder.h"
#include "common/language/interface_language.h"
#include "common/messages/data_folder_message.h"
#include "common/qtui/error_box.h"
#include "common/qtui/qstring.h"
#include "common/qtui/qtui.h"
#include "common/version/version.h"
#include "editor/calibration/window/form6.h"
#include "editor/commands/editor_settings.h"
#include "editor/compiler/window/form3.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/link/window/form4.h"
#include "editor/recovery/recovery_texts.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/editor_session.h"
#include "editor/window/form1.h"
#include "editor/window/recovery_prompts.h"

#include <QApplication>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (lum::version::answerVersion("lumcraft8", argc, argv, std::cout))
        return 0;
    QApplication app(argc, argv);
    // The windows speak the system's language before the first one is made.
    lum::qtui::installLanguage(app, lum::language::interfaceLanguage());
    try {
        const std::filesystem::path data = lum::datadir::dataFolder();

        // The windows are made in the order the program has always made them,
        // the main window first and fully set up; the calibration values are
        // read before the check window, which writes them into every program.
        lum::editor::QtPrompts prompts(nullptr);
        lum::editor::TForm1 form1(prompts);
        prompts.setParent(&form1);
        lum::calibration::TForm6 form6(data, &form1);
        lum::compiler::TForm3 form3(form1, form6, data, &form1);
        lum::imageeditor::TForm2 form2(form1, &form1);
        lum::link::TForm4 form4([&form1] { return form1.checkForUpload(); }, data, &form1);
        form1.setCheckWindow(&form3);
        form1.setImageEditor(&form2);
        // The text picture dialog keeps its choices with the editor's settings.
        form2.setSettingsFile(lum::editor::settingsFile(data));
        form1.setLinkWindow(&form4);

        // Recovery copies, recent documents and the window's place live in
        // the data folder beside the check's files.
        // Without them the editor still works, as it did before it had them.
        lum::editor::QtRecoveryPrompts recoveryPrompts(&form1);
        QString sessionProblem;
        try {
            form1.startSession(data, recoveryPrompts);
            form1.session()->restorePlace();
        } catch (const lum::recovery::RecoveryError& e) {
            sessionProblem = lum::qtui::toQString(lum::recovery::unavailableText(e));
        }
        lum::qtui::keepOnScreen(form1);
        form1.show();
        const QStringList arguments = QCoreApplication::arguments();
        const bool restoring =
            arguments.size() > 2 && arguments.at(1) == QLatin1String(lum::editor::kRestoreOption);
        if (form1.session() && restoring)
            form1.session()->restoreCopy(arguments.at(2).toStdString());
        else if (form1.session())
            form1.session()->offerRecoveredDocuments();
        else
            recoveryPrompts.errorPrompt(
                &form1, {lum::qtui::translated("RecoveryTexts", lum::recovery::kRestoreCaption),
                         sessionProblem,
                         {},
                         lum::qtui::ErrorLevel::Warning});
        // `lumcraft8 FILE`, as the file manager starts it for a document.
        if (arguments.size() > 1 && !restoring)
            form1.openFile(std::filesystem::absolute(arguments.at(1).toStdString()));
        // The calibration values are written back as form6 goes.
        return app.exec();
    } catch (const lum::datadir::DataFolderError& e) {
        lum::qtui::showErrorBox(
            nullptr, {lum::qtui::translated("DataFolderMessage", lum::messages::kDataFolderCaption),
                      QString::fromStdString(lum::messages::dataFolderMessage(e))});
        return 1;
    } catch (const std::exception& e) {
        lum::qtui::showErrorBox(
            nullptr, lum::qtui::unexpectedErrorMessage(QStringLiteral("lumcraft8"), e.what()));
        return 1;
    }
}
