/*
 * Turns the exception a transfer raised into a sentence for the user, in English or Russian. The
 * describing functions rethrow the stored exception and choose by its type: a serial call's error
 * is classified by its code and the call that failed, a network error has a sentence for its kind,
 * and another standard exception is quoted as it stands. Where the caller passes how far the
 * transfer came, a dropped or stalled connection also tells what the sign may now hold. Nothing is
 * kept between calls.
 */
#include "editor/link/port_problem.h"

#include "common/language/translation.h"
#include "editor/serial/comm_error.h"
#include "editor/serial/net_error.h"

#include <cerrno>
#include <stdexcept>

namespace lum::link {

namespace {

// The Russian is marked for translation, and translated where it is used.
struct Described {
    // A predicate that follows the port's name, without the name and without a final full stop;
    // the callers add both.
    std::string english;
    const char* russian;
};

// The switch has no default, so a compiler can warn when PortProblem gains a value. Other leaves
// the switch and gets the general text below it.
Described Texts(PortProblem p) {
    switch (p) {
    case PortProblem::NoSuchPort:
        return {"no such port", LUM_TR_NOOP("PortProblem", "такого порта нет")};
    case PortProblem::InUse:
        return {"is in use by another program",
                LUM_TR_NOOP("PortProblem", "занят другой программой")};
    case PortProblem::NoPermission:
        return {"may not be opened by this user (no permission)",
                LUM_TR_NOOP("PortProblem", "недоступен: нет прав на работу с ним")};
    case PortProblem::NotAPort:
        return {"is not a serial port",
                LUM_TR_NOOP("PortProblem", "не является последовательным портом")};
    case PortProblem::SettingsRefused:
        return {
            "does not take the link's settings (4800 baud, 8 data bits, 2 stop bits)",
            LUM_TR_NOOP("PortProblem",
                        "не принимает настройки связи (4800 бод, 8 бит данных, 2 стоповых бита)")};
    case PortProblem::Unplugged:
        return {"stopped working during the transfer (unplugged?)",
                LUM_TR_NOOP("PortProblem",
                            "перестал работать во время передачи (устройство отключено?)")};
    case PortProblem::Other:
        break;
    }
    return {"failed", LUM_TR_NOOP("PortProblem", "сообщил об ошибке")};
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
    // Works from the right, so an insertion never shifts the places still to be filled, though the
    // no-break space takes more than one byte in UTF-8. For 1234567 it inserts at 4, then at 1,
    // giving "1 234 567"; 384 stays as it is.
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

// Has no full stop, because EnglishConsequence may continue the sentence.
std::string EnglishReach(const TransferReach& r) {
    return "after " + std::to_string(r.sent) + " of " + std::to_string(r.total) + " bytes";
}

// What the sign may now hold after a connection ended mid-transfer.
std::string EnglishConsequence(const TransferReach& r) {
    // When no byte was sent there is no consequence to tell, and the sentence ends after the
    // counts. Otherwise the text starts with a colon, to join straight on to EnglishReach.
    if (r.sent == 0)
        return {};
    return r.program ? ": the sign may now hold an incomplete program"
                     : ": the sign's clock may not be set";
}

// Brings its own full stops, so the templates that take it end in %2 with none. With 4384 of
// 542593 bytes sent it begins "передано 4 384 из 542 593 байт." and the warning follows as a
// second sentence.
std::string RussianReach(const TransferReach& r) {
    std::string text = language::filled(LUM_TR("PortProblem", "передано %1 из %2 байт."),
                                        {Grouped(r.sent), Grouped(r.total)});
    if (r.sent > 0)
        text += r.program
                    ? LUM_TR("PortProblem", " Изделие может теперь хранить неполную программу.")
                    : LUM_TR("PortProblem", " Часы изделия могли не установиться.");
    return text;
}

std::string Russian(const serial::ENetError& e, const std::optional<TransferReach>& reach) {
    using serial::NetProblem;
    const std::string& where = e.Where();
    // A total of 0 counts as no reach, which selects the shorter sentences below. The test of
    // `reach` comes first, so an empty optional is not dereferenced; the branches that use *reach
    // depend on this flag.
    const bool reached = reach && reach->total > 0;
    // What Detail() must hold depends on the kind: the templates for LookupTimedOut, NoAnswer and
    // StoppedTaking set it before "с" as a number of seconds, while others show it as an
    // explanation. A new kind needs its template matched to its detail.
    switch (e.Problem()) {
    case NetProblem::BadAddress:
        return language::filled(LUM_TR("PortProblem", "Адрес %1 не является адресом порта в сети "
                                                      "(%2). Пример: socket://192.168.0.7:4001."),
                                {where, e.Detail()});
    case NetProblem::NoSuchHost:
        return language::filled(LUM_TR("PortProblem", "Узел сети %1 не найден: такого имени нет."),
                                {where});
    case NetProblem::LookupTimedOut:
        return language::filled(
            LUM_TR("PortProblem", "Имя узла %1 не удалось найти за %2 с: служба имён не ответила."),
            {where, e.Detail()});
    case NetProblem::Refused:
        return language::filled(
            LUM_TR("PortProblem", "Узел %1 отказал в соединении: там не ждут подключений."),
            {where});
    case NetProblem::NoAnswer:
        return language::filled(LUM_TR("PortProblem", "Узел %1 не ответил за %2 с."),
                                {where, e.Detail()});
    case NetProblem::Dropped:
        if (reached)
            return language::filled(LUM_TR("PortProblem", "Соединение с %1 прервано: %2"),
                                    {where, RussianReach(*reach)});
        return language::filled(LUM_TR("PortProblem", "Соединение с %1 прервано."), {where});
    case NetProblem::OptionRefused:
        return language::filled(LUM_TR("PortProblem",
                                       "Узел %1 не принимает управление портом по RFC 2217: это не "
                                       "сервер последовательного порта в режиме RFC 2217."),
                                {where});
    case NetProblem::SettingRefused:
        return language::filled(
            LUM_TR("PortProblem", "Узел %1 установил другие настройки порта вместо 4800 бод 8N2 "
                                  "без управления потоком.\n\nПодробности: %2"),
            {where, e.Detail()});
    case NetProblem::SpeaksTelnet:
        return language::filled(
            LUM_TR("PortProblem",
                   "Узел %1 отвечает по протоколу Telnet: это порт RFC 2217, а не «сырой» TCP, и "
                   "он потерял бы каждый байт 0xFF программы. Передача остановлена.\n\nУкажите "
                   "адрес rfc2217://%1."),
            {where});
    case NetProblem::StoppedTaking:
        if (reached)
            return language::filled(LUM_TR("PortProblem", "Узел %1 перестал принимать данные: %2"),
                                    {where, RussianReach(*reach)});
        return language::filled(
            LUM_TR("PortProblem", "Узел %1 перестал принимать данные (ничего за %2 с)."),
            {where, e.Detail()});
    case NetProblem::Other:
        break;
    }
    return language::filled(LUM_TR("PortProblem", "Соединение с %1 не удалось.\n\nПодробности: %2"),
                            {where, e.Detail()});
}

// A network error's English with how far the transfer came, where that
// tells the user what the sign may hold.
std::string English(const serial::ENetError& e, const std::optional<TransferReach>& reach) {
    using serial::NetProblem;
    // Without a usable reach the exception's own sentence is the whole answer; past this line
    // *reach may be dereferenced.
    if (!reach || reach->total == 0)
        return e.what();
    switch (e.Problem()) {
    case NetProblem::Dropped:
        return "connection to " + e.Where() + " dropped " + EnglishReach(*reach) +
               EnglishConsequence(*reach);
    case NetProblem::StoppedTaking:
        return "the server " + e.Where() + " stopped taking data " + EnglishReach(*reach) +
               EnglishConsequence(*reach);
    // The other kinds keep their own text even when a reach was passed.
    default:
        return e.what();
    }
}

// An exception_ptr can be examined only by rethrowing it. Null is answered first, since rethrowing
// a null pointer is undefined. Whatever is not a network error becomes Other, so the yes-or-no
// questions built on this return false for it and let nothing escape.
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

// The code alone is not enough: the same errno means different things from different calls, so
// `function` decides for the missing-device codes and for EINVAL. The names compared must match
// those the serial error reports.
PortProblem ClassifyPortError(int code, const std::string& function) {
    switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        // ENOENT while opening means the port is not there; the same code from a later call means
        // that a port which did open has gone.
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
        // EINVAL from applying the settings means a port that refuses them; from another call it
        // means that the device is no port.
        return function == "SetCommState" ? PortProblem::SettingsRefused : PortProblem::NotAPort;
    case EIO:
        return PortProblem::Unplugged;
    default:
        return PortProblem::Other;
    }
}

// `error` must hold an exception, as it is rethrown without a test for null. The two specific
// handlers stand before std::exception because handlers are tried in order. Something thrown that
// does not derive from std::exception passes on to the caller.
std::string DescribePortErrorEnglish(const std::string& port, std::exception_ptr error,
                                     std::optional<TransferReach> reach) {
    try {
        std::rethrow_exception(error);
    } catch (const serial::EComError& e) {
        // EBUSY on /dev/ttyS1 gives "/dev/ttyS1 is in use by another program", then the
        // exception's own text in brackets. The reach is not used for a serial port's error.
        return English(port, ClassifyPortError(e.Code(), e.Function())) + " (" + e.what() + ")";
    } catch (const serial::ENetError& e) {
        return English(e, reach);
    } catch (const std::exception& e) {
        return port + ": " + e.what();
    }
}

// Has the same precondition and order of handlers as the English version.
std::string DescribePortErrorRussian(const std::string& port, std::exception_ptr error,
                                     std::optional<TransferReach> reach) {
    try {
        std::rethrow_exception(error);
    } catch (const serial::EComError& e) {
        const PortProblem p = ClassifyPortError(e.Code(), e.Function());
        // A missing port has a whole sentence of its own; the other problems put their predicate,
        // translated here, into a shared template after the name.
        const std::string head =
            p == PortProblem::NoSuchPort
                ? language::filled(LUM_TR("PortProblem", "Порт %1 не найден: такого порта нет."),
                                   {port})
                : language::filled(
                      LUM_TR("PortProblem", "Порт %1 %2."),
                      {port, language::translatedText("PortProblem", Texts(p).russian)});
        return language::filled(LUM_TR("PortProblem", "%1\n\nПодробности: %2"), {head, e.what()});
    } catch (const serial::ENetError& e) {
        return Russian(e, reach);
    } catch (const std::exception& e) {
        return language::filled(LUM_TR("PortProblem", "Порт %1: %2"), {port, e.what()});
    }
}

std::string DescribeUnexpectedInputEnglish(const std::string& port, std::size_t count) {
    std::string text = port + " sent " + std::to_string(count) +
                       " bytes back, though the sign never answers: is it the sign's line?";
    if (const std::string telnet = Rfc2217Address(port); !telnet.empty())
        text += " A Telnet or RFC 2217 port is reached as " + telnet;
    return text;
}

// The count is grouped here but not in the English text: 4384 reads "4 384" here and "4384" there.
std::string DescribeUnexpectedInputRussian(const std::string& port, std::size_t count) {
    std::string text = language::filled(
        LUM_TR("PortProblem", "Сервер по адресу %1 прислал в ответ %2 байт, хотя изделие ничего не "
                              "отвечает: возможно, это не линия изделия."),
        {port, Grouped(count)});
    if (const std::string telnet = Rfc2217Address(port); !telnet.empty())
        text += language::filled(
            LUM_TR("PortProblem", " Порт Telnet или RFC 2217 указывается как %1."), {telnet});
    return text;
}

// False for a null pointer and for errors that are not from the network, so it can be asked
// without checking first.
bool ServerStoppedTaking(std::exception_ptr error) {
    return NetProblemOf(error) == serial::NetProblem::StoppedTaking;
}

// Treats null and other errors as ServerStoppedTaking does.
bool ConnectionDropped(std::exception_ptr error) {
    return NetProblemOf(error) == serial::NetProblem::Dropped;
}

} // namespace lum::link
