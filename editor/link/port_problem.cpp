#include "editor/link/port_problem.h"

#include "editor/serial/comm_error.h"
#include "editor/serial/net_error.h"

#include <cerrno>
#include <stdexcept>

namespace lum::link {

namespace {

struct Described {
    std::string english;
    std::string russian;
};

Described Texts(PortProblem p) {
    switch (p) {
    case PortProblem::NoSuchPort:
        return {"no such port", "такого порта нет"};
    case PortProblem::InUse:
        return {"is in use by another program", "занят другой программой"};
    case PortProblem::NoPermission:
        return {"may not be opened by this user (no permission)",
                "недоступен: нет прав на работу с ним"};
    case PortProblem::NotAPort:
        return {"is not a serial port", "не является последовательным портом"};
    case PortProblem::SettingsRefused:
        return {"does not take the link's settings (4800 baud, 8 data bits, 2 stop bits)",
                "не принимает настройки связи (4800 бод, 8 бит данных, 2 стоповых бита)"};
    case PortProblem::Unplugged:
        return {"stopped working during the transfer (unplugged?)",
                "перестал работать во время передачи (устройство отключено?)"};
    case PortProblem::Other:
        break;
    }
    return {"failed", "сообщил об ошибке"};
}

// "no such port" reads as a sentence of its own; the rest follow the name.
std::string English(const std::string& port, PortProblem p) {
    if (p == PortProblem::NoSuchPort)
        return port + ": no such port";
    return port + " " + Texts(p).english;
}

std::string Russian(const serial::ENetError& e) {
    using serial::NetProblem;
    const std::string& where = e.Where();
    switch (e.Problem()) {
    case NetProblem::BadAddress:
        return "Адрес " + where + " не является адресом порта в сети (" + e.Detail() +
               "). Пример: socket://192.168.0.7:4001.";
    case NetProblem::NoSuchHost:
        return "Узел сети " + where + " не найден: такого имени нет.";
    case NetProblem::Refused:
        return "Узел " + where + " отказал в соединении: там не ждут подключений.";
    case NetProblem::NoAnswer:
        return "Узел " + where + " не ответил за " + e.Detail() + " с.";
    case NetProblem::Dropped:
        return "Соединение с " + where + " прервано.";
    case NetProblem::OptionRefused:
        return "Узел " + where +
               " не принимает управление портом по RFC 2217: это не сервер последовательного "
               "порта в режиме RFC 2217.";
    case NetProblem::SettingRefused:
        return "Узел " + where +
               " установил другие настройки порта вместо 4800 бод 8N2 без "
               "управления потоком.\n\nПодробности: " +
               e.Detail();
    case NetProblem::Other:
        break;
    }
    return "Соединение с " + where + " не удалось.\n\nПодробности: " + e.Detail();
}

} // namespace

PortProblem ClassifyPortError(int code, const std::string& function) {
    switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return function == "CreateFile" ? PortProblem::NoSuchPort : PortProblem::Unplugged;
    case EBUSY:
        return PortProblem::InUse;
    case EACCES:
    case EPERM:
    case EROFS:
        return PortProblem::NoPermission;
    case ENOTTY:
    case EISDIR:
    case ENOTDIR:
        return PortProblem::NotAPort;
    case EINVAL:
        return function == "SetCommState" ? PortProblem::SettingsRefused : PortProblem::NotAPort;
    case EIO:
        return PortProblem::Unplugged;
    default:
        return PortProblem::Other;
    }
}

std::string DescribePortErrorEnglish(const std::string& port, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const serial::EComError& e) {
        return English(port, ClassifyPortError(e.Code(), e.Function())) + " (" + e.what() + ")";
    } catch (const serial::ENetError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return port + ": " + e.what();
    }
}

std::string DescribePortErrorRussian(const std::string& port, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const serial::EComError& e) {
        const PortProblem p = ClassifyPortError(e.Code(), e.Function());
        const std::string head = p == PortProblem::NoSuchPort
                                     ? "Порт " + port + " не найден: такого порта нет."
                                     : "Порт " + port + " " + Texts(p).russian + ".";
        return head + "\n\nПодробности: " + e.what();
    } catch (const serial::ENetError& e) {
        return Russian(e);
    } catch (const std::exception& e) {
        return "Порт " + port + ": " + e.what();
    }
}

} // namespace lum::link
