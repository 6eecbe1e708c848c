#include "MessageTable.h"

#include <algorithm>

namespace Vant {

namespace {

const TFixedMessage FixedMessages[] = {
    {TMsg::NoError, u"Нет ошибки"},
    {TMsg::OutOfMemory, u"Недостаточно памяти для выполнения операции"},
    {TMsg::OSError, u"Ошибка операционной системы"},
    {TMsg::UnknownError, u"Неизвестная ошибка"},
    {TMsg::PortOpenError, u"Ошибка открытия порта."},
    {TMsg::IntOverflow, u"Переполнение при целочисленной операции"},
    {TMsg::RequestAborted, u"Выполнение запроса было прервано"},
    {TMsg::ConnOpened, u"Соединение с ККМ не закрыто"},
    {TMsg::ConnClosed, u"Соединение с ККМ не открыто"},
    {TMsg::NoResponse, u"ККМ не отвечает"},
    {TMsg::UnknownDevice, u"ККМ не опознана"},
    {TMsg::OperationCancelled, u"Операция была отменена"},
    {TMsg::Unsupported, u"Операция не поддерживается используемой ККМ"},
    {TMsg::DocOverflow, u"Слишком большое число позиций чека или реквизитов документа"},
    {TMsg::NoDocument, u"Нет открытого фискального документа"},
    {TMsg::DocOpened, u"Фискальный документ уже открыт"},
    {TMsg::Forbidden, u"Операция не допустима в контексте открытого типа документа, вида финансовой операции или "
                      u"типа оплаты"},
    {TMsg::ForbiddenVersion, u"Операция не поддерживается используемой ККМ в контексте открытого типа документа, вида "
                             u"финансовой операции или типа оплаты"},
    {TMsg::Duplication, u"Дублирование реквизита в открытом документе не допустимо"},
    {TMsg::NoProperty, u"В документе отсутствует обязательный реквизит"},
    {TMsg::InvalidArg, u"Неверное значение аргумента"},
    {TMsg::BadResponse, u"Неверный ответ ККМ"},
    {TMsg::EcrError, u"Ошибка ККМ"},
    {TMsg::SettingsBadLine, u"Строка потока настроек не имеет вида Имя=Значение"},
    {TMsg::UnknownSetting, u"Неизвестная настройка в потоке настроек"},
    {TMsg::BadSettingValue, u"Неверное значение настройки в потоке настроек"},
    {TMsg::PasswordNotUnprotected,
     u"Пароль связи из потока настроек не удаётся расшифровать: он повреждён или защищён для другого "
     u"пользователя или компьютера"},
    {TMsg::SettingsLineNumber, u"строка %1"},
    {TMsg::SettingsPasswordTooLong,
     u"Пароль связи длиннее %1 символов не сохраняется в настройках и не читается из них"},
    {TMsg::NotAnInteger, u"'%1' не является целым числом"},
    {TMsg::ListIndexError, u"List index out of bounds (%1)"},
    {TMsg::RegInvalidDataType, u"Invalid data type for '%1'"},
    {TMsg::PageCaption, u": Фискальные регистраторы \"Vantrel\""},
    {TMsg::PagePortLabel, u"П&орт:"},
    {TMsg::PageBaudRateLabel, u"С&корость:"},
    {TMsg::PagePasswordLabel, u"П&ароль:"},
    {TMsg::PageInternalTimeoutLabel, u"Вну&тренний таймаут:"},
    {TMsg::PageExternalTimeoutLabel, u"Вне&шний таймаут:"},
    {TMsg::PageActiveCheck, u"Подключить &регистратор"},
    {TMsg::PageVersion, u"Версия "},
    {TMsg::ErrorCaption, u"Ошибка"},
};

}  // namespace

const std::span<const TFixedMessage> FixedMessageTable{FixedMessages};

TTextView MessageText(TMsg Id)
{
    // The rows follow the identifiers one by one from NoError.
    return FixedMessages[static_cast<size_t>(Id) - static_cast<size_t>(TMsg::NoError)].Text;
}

TText FormatMessage(TMsg Id, TTextView Arg)
{
    TText Text(MessageText(Id));
    const size_t Place = Text.find(u"%1");
    return Place == TText::npos ? Text : Text.replace(Place, 2, Arg);
}

TTextView CodeDetail(std::span<const TCodeMessage> Table, int32_t Code)
{
    const auto Row = std::find_if(Table.begin(), Table.end(), [Code](const TCodeMessage& M) { return M.Code == Code; });
    return Row == Table.end() ? TTextView{} : TTextView{Row->Detail};
}

}  // namespace Vant
