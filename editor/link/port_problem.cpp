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

// "4 384": digits in groups of three, with no-break spaces, as Russian
// writes numbers.
std::string Grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, "\u00a0");
    return digits;
}

// The rfc2217:// address of a socket:// one, else empty.
std::string Rfc2217Address(const std::string& port) {
    constexpr std::string_view kSocket = "socket://";
    if (port.rfind(kSocket, 0) != 0)
        return {};
    return "rfc2217://" + port.substr(kSocket.size());
}

std::string EnglishReach(const TransferReach& r) {
    return "after " + std::to_string(r.sent) + " of " + std::to_string(r.total) + " bytes";
}

// What the sign may now hold after a connection ended mid-transfer.
std::string EnglishConsequence(const TransferReach& r) {
    if (r.sent == 0)
        return {};
    return r.program ? ": the sign may now hold an incomplete program"
                     : ": the sign's clock may not be set";
}

std::string RussianReach(const TransferReach& r) {
    std::string text = "передано " + Grouped(r.sent) + " из " + Grouped(r.total) + " байт.";
    if (r.sent > 0)
        text += r.program ? " Изделие может теперь хранить неполную программу."
                          : " Часы изделия могли не установиться.";
    return text;
}

std::string Russian(const serial::ENetError& e, const std::optional<TransferReach>& reach) {
    using serial::NetProblem;
    const std::string& where = e.Where();
    const bool reached = reach && reach->total > 0;
    switch (e.Problem()) {
    case NetProblem::BadAddress:
        return "Адрес " + where + " не является адресом порта в сети (" + e.Detail() +
               "). Пример: socket://192.168.0.7:4001.";
    case NetProblem::NoSuchHost:
        return "Узел сети " + where + " не найден: такого имени нет.";
    case NetProblem::LookupTimedOut:
        return "Имя узла " + where + " не удалось найти за " + e.Detail() +
               " с: служба имён не ответила.";
    case NetProblem::Refused:
        return "Узел " + where + " отказал в соединении: там не ждут подключений.";
    case NetProblem::NoAnswer:
        return "Узел " + where + " не ответил за " + e.Detail() + " с.";
    case NetProblem::Dropped:
        if (reached)
            return "Соединение с " + where + " прервано: " + RussianReach(*reach);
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
    case NetProblem::SpeaksTelnet:
        return "Узел " + where +
               " отвечает по протоколу Telnet: это порт RFC 2217, а не «сырой» TCP, и он "
               "потерял бы каждый байт 0xFF программы. Передача остановлена.\n\nУкажите адрес "
               "rfc2217://" +
               where + ".";
    case NetProblem::StoppedTaking:
        if (reached)
            return "Узел " + where + " перестал принимать данные: " + RussianReach(*reach);
        return "Узел " + where + " перестал принимать данные (ничего за " + e.Detail() + " с).";
    case NetProblem::Other:
        break;
    }
    return "Соединение с " + where + " не удалось.\n\nПодробности: " + e.Detail();
}

// A network error's English with how far the transfer came, where that
// tells the user what the sign may hold.
std::string English(const serial::ENetError& e, const std::optional<TransferReach>& reach) {
    using serial::NetProblem;
    if (!reach || reach->total == 0)
        return e.what();
    switch (e.Problem()) {
    case NetProblem::Dropped:
        return "connection to " + e.Where() + " dropped " + EnglishReach(*reach) +
               EnglishConsequence(*reach);
    case NetProblem::StoppedTaking:
        return "the server " + e.Where() + " stopped taking data " + EnglishReach(*reach) +
               EnglishConsequence(*reach);
    default:
        return e.what();
    }
}

serial::NetProblem NetProblemOf(std::exception_ptr error) {
    if (!error)
        return serial::NetProblem::Other;
    try {
        std::rethrow_exception(error);
    } catch (const serial::ENetError& e) {
        return e.Problem();
    } catch (...) {
        return serial::NetProblem::Other;
    }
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

std::string DescribePortErrorEnglish(const std::string& port, std::exception_ptr error,
                                     std::optional<TransferReach> reach) {
    try {
        std::rethrow_exception(error);
    } catch (const serial::EComError& e) {
        return English(port, ClassifyPortError(e.Code(), e.Function())) + " (" + e.what() + ")";
    } catch (const serial::ENetError& e) {
        return English(e, reach);
    } catch (const std::exception& e) {
        return port + ": " + e.what();
    }
}

std::string DescribePortErrorRussian(const std::string& port, std::exception_ptr error,
                                     std::optional<TransferReach> reach) {
    try {
        std::rethrow_exception(error);
    } catch (const serial::EComError& e) {
        const PortProblem p = ClassifyPortError(e.Code(), e.Function());
        const std::string head = p == PortProblem::NoSuchPort
                                     ? "Порт " + port + " не найден: такого порта нет."
                                     : "Порт " + port + " " + Texts(p).russian + ".";
        return head + "\n\nПодробности: " + e.what();
    } catch (const serial::ENetError& e) {
        return Russian(e, reach);
    } catch (const std::exception& e) {
        return "Порт " + port + ": " + e.what();
    }
}

std::string DescribeUnexpectedInputEnglish(const std::string& port, std::size_t count) {
    std::string text = port + " sent " + std::to_string(count) +
                       " bytes back, though the sign never answers: is it the sign's line?";
    if (const std::string telnet = Rfc2217Address(port); !telnet.empty())
        text += " A Telnet or RFC 2217 port is reached as " + telnet;
    return text;
}

std::string DescribeUnexpectedInputRussian(const std::string& port, std::size_t count) {
    std::string text = "Сервер по адресу " + port + " прислал в ответ " + Grouped(count) +
                       " байт, хотя изделие ничего не отвечает: возможно, это не линия изделия.";
    if (const std::string telnet = Rfc2217Address(port); !telnet.empty())
        text += " Порт Telnet или RFC 2217 указывается как " + telnet + ".";
    return text;
}

bool ServerStoppedTaking(std::exception_ptr error) {
    return NetProblemOf(error) == serial::NetProblem::StoppedTaking;
}

bool ConnectionDropped(std::exception_ptr error) {
    return NetProblemOf(error) == serial::NetProblem::Dropped;
}

} // namespace lum::link
