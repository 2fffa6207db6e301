// lumsim8: plays cmpres8.dat from the data folder on an on-screen LED sign.
// Usage: lumsim8 [PROGRAM], lumsim8 --version; a program file given by path is played where it
// lies, read only.
#include "common/language/interface_language.h"
#include "common/messages/data_folder_message.h"
#include "common/qtui/error_box.h"
#include "common/qtui/qstring.h"
#include "common/qtui/qtui.h"
#include "common/version/version.h"
#include "emulator/instance/instance_link.h"
#include "emulator/window/form1.h"
#include "emulator/window/instance_server.h"

#include <QApplication>
#include <QTimer>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>

int main(int argc, char** argv) {
    if (lum::version::answerVersion("lumsim8", argc, argv, std::cout))
        return 0;
    QApplication app(argc, argv);
    // The windows speak the system's language before the first one is made.
    lum::qtui::installLanguage(app, lum::language::interfaceLanguage());
    try {
        // One emulator per user: a second one hands over to the first and
        // ends, showing nothing.
        const std::filesystem::path socket = lum::instance::socketPath();
        InstanceServer server;
        {
            const lum::instance::StartLock lock(socket);
            if (lum::instance::sendRequest(lum::instance::Request::Raise) !=
                lum::instance::SendResult::NotRunning)
                return 0;
            if (!server.listen(socket))
                throw lum::instance::LinkError("cannot listen on " + socket.string() + ": " +
                                               server.errorString().toStdString());
        }

        const QStringList arguments = QCoreApplication::arguments();
        TForm1 form(arguments.size() > 1 ? std::filesystem::absolute(arguments.at(1).toStdString())
                                         : TForm1::defaultProgramFile());
        QObject::connect(&server, &InstanceServer::raiseRequested, &form, &TForm1::bringToTop);
        QObject::connect(&server, &InstanceServer::closeRequested, &form, &QWidget::close);
        lum::qtui::keepOnScreen(form);
        form.show();
        return app.exec();
    } catch (const lum::datadir::DataFolderError& e) {
        lum::qtui::showErrorBox(
            nullptr, {lum::qtui::translated("DataFolderMessage", lum::messages::kDataFolderCaption),
                      QString::fromStdString(lum::messages::dataFolderMessage(e))});
        return 1;
    } catch (const std::exception& e) {
        lum::qtui::showErrorBox(
            nullptr, lum::qtui::unexpectedErrorMessage(QStringLiteral("lumsim8"), e.what()));
        return 1;
    }
}
