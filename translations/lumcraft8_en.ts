<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>CalibrationTexts</name>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Калибровка датчиков - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</source>
        <translation>Sensor calibration - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</translation>
    </message>
    <message>
        <source>Калибровка датчика атмосферного давления</source>
        <translation>Air pressure sensor calibration</translation>
    </message>
    <message>
        <source>Калибровка датчика влажности воздуха</source>
        <translation>Air humidity sensor calibration</translation>
    </message>
    <message>
        <source>Не удалось записать файл</source>
        <translation>Could not write the file</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>файл слишком велик для файла настроек</source>
        <translation>the file is too large for a settings file</translation>
    </message>
    <message>
        <source>Ошибка - %1</source>
        <translation>Error - %1</translation>
    </message>
    <message>
        <source>Невозможно сохранить калибровку датчиков в файл настроек.

</source>
        <translation>The sensor calibration cannot be saved to the settings file.

</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>Файл &quot;%1&quot; только для чтения, документ в него не сохранён. Сохраните документ под другим именем: &quot;Сохранить как&quot;.</source>
        <translation>The file “%1” is read-only; the document was not saved to it. Save the document under another name with “Save As”.</translation>
    </message>
    <message>
        <source>Файлы исходного текста (*.abc)</source>
        <translation>Source text files (*.abc)</translation>
    </message>
    <message>
        <source>Не удалось открыть файл</source>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл</source>
        <translation>Could not save the file</translation>
    </message>
</context>
<context>
    <name>CheckTexts</name>
    <message>
        <source>Проверка исходного текста - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</source>
        <translation>Source text check - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</translation>
    </message>
    <message>
        <source>Проверка исходного текста. Для прерывания нажмите клавишу &lt;Esc&gt;.</source>
        <translation>Checking the source text. Press &lt;Esc&gt; to stop.</translation>
    </message>
    <message>
        <source>Проверка исходного текста.</source>
        <translation>Checking the source text.</translation>
    </message>
    <message>
        <source>[Ошибка] Не выбран режим вывода элемента. См. положение курсора (установлен перед элементом).</source>
        <translation>[Error] No output effect is chosen for the item. See the cursor (placed before the item).</translation>
    </message>
    <message>
        <source>[Ошибка] Недопустимый цвет текста. См. выделенное.</source>
        <translation>[Error] The text colour is not allowed. See the selection.</translation>
    </message>
    <message>
        <source>[Ошибка] Тип изображения не поддерживается. Используйте изображения из встроенного редактора, скопированные через буфер обмена из программы &quot;Paint&quot; или другие растровых типов.</source>
        <translation>[Error] This kind of image is not supported. Use images from the built-in image editor, images copied through the clipboard from &quot;Paint&quot;, or other bitmap images.</translation>
    </message>
    <message>
        <source>[Ошибка] Поддерживаются графические изображения высотой только 8 пкс. См. выделенное.</source>
        <translation>[Error] Only images 8 pixels high are supported. See the selection.</translation>
    </message>
    <message>
        <source>[Ошибка] Недопустимый цвет в изображении. См. выделенное.</source>
        <translation>[Error] The image has a colour that is not allowed. See the selection.</translation>
    </message>
    <message>
        <source>[Ошибка] Ширина изображения больше 65535 пкс. См. выделенное.</source>
        <translation>[Error] The image is wider than 65535 pixels. See the selection.</translation>
    </message>
    <message>
        <source>[Ошибка] Нет значения поля %1. См. выделенное.</source>
        <translation>[Error] The field %1 has no value. See the selection.</translation>
    </message>
    <message>
        <source>[Предупреждение] Текст элемента %1 (&quot;%2&quot;) содержит управляющие символы: в программе они станут служебными кодами, и табло покажет программу не так, как задумано. Удалите их из текста.</source>
        <translation>[Warning] The text of item %1 (&quot;%2&quot;) contains control characters: in the program they would become control codes, and the sign would not show the program as intended. Remove them from the text.</translation>
    </message>
    <message>
        <source>[Предупреждение] Управляющие символы есть и в других элементах текста; они больше не перечисляются.</source>
        <translation>[Warning] Other text items contain control characters too; they are not listed any more.</translation>
    </message>
    <message>
        <source>[Предупреждение] Программа занимает %1 байт, а в памяти табло помещается не более 540672 байт: ни табло, ни эмулятор её не покажут. Сократите исходный текст.</source>
        <translation>[Warning] The program takes %1 bytes, but the sign&apos;s memory holds no more than 540672 bytes: neither the sign nor the emulator will show it. Shorten the source text.</translation>
    </message>
    <message>
        <source>более %1</source>
        <translation>more than %1</translation>
    </message>
    <message>
        <source>Ошибка - Проверка исходного текста - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</source>
        <translation>Error - Source text check - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</translation>
    </message>
    <message>
        <source>Ошибка. Невозможно создать файл результата проверки исходного текста.

Убедитесь, что диск, с которого запущена программа, не защищен от записи.</source>
        <translation>Error. The file for the result of the source text check cannot be created.

Make sure the disk the program runs from is not write-protected.</translation>
    </message>
    <message>
        <source>Другая проверка сейчас записывает результат в папку &quot;%1&quot;. Повторите проверку, когда она закончится.</source>
        <translation>Another check is writing its result to the folder &quot;%1&quot; right now. Check again when it has finished.</translation>
    </message>
    <message>
        <source>Ошибка записи файла результата проверки исходного текста</source>
        <translation>Could not write the result file of the source text check</translation>
    </message>
</context>
<context>
    <name>CheckWindow</name>
    <message>
        <source>Проверить</source>
        <translation>Check</translation>
    </message>
</context>
<context>
    <name>DataFolderMessage</name>
    <message>
        <source>Нет папки для данных: в папку программы %1 писать нельзя, а домашняя папка (переменная HOME) не задана.</source>
        <translation>There is no folder for data: the program&apos;s folder %1 cannot be written to, and no home folder is set (the HOME variable).</translation>
    </message>
    <message>
        <source>Не удалось создать папку данных</source>
        <translation>Could not create the data folder</translation>
    </message>
    <message>
        <source>Нельзя использовать папку данных</source>
        <translation>Cannot use the data folder</translation>
    </message>
    <message>
        <source>на её месте стоит файл, а не папка</source>
        <translation>there is a file in its place, not a folder</translation>
    </message>
    <message>
        <source>

В папке данных хранятся cmpres8.dat, cmpres.bak и sensor.ini. Чтобы выбрать другую папку, укажите её в переменной окружения %1 и запустите программу снова.</source>
        <translation>

The data folder holds cmpres8.dat, cmpres.bak and sensor.ini. To choose another folder, set it in the environment variable %1 and start the program again.</translation>
    </message>
    <message>
        <source>Папка данных недоступна</source>
        <translation>Data folder unavailable</translation>
    </message>
</context>
<context>
    <name>DocumentMessages</name>
    <message>
        <source>Не удалось открыть файл</source>
        <translation>Could not open the file</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл</source>
        <translation>Could not save the file</translation>
    </message>
    <message>
        <source>документ повреждён</source>
        <translation>the document is damaged</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>значение %1</source>
        <translation>value %1</translation>
    </message>
    <message>
        <source>формат</source>
        <translation>format</translation>
    </message>
    <message>
        <source>версия</source>
        <translation>version</translation>
    </message>
    <message>
        <source>цвет фона</source>
        <translation>background colour</translation>
    </message>
    <message>
        <source>абзацы</source>
        <translation>paragraphs</translation>
    </message>
    <message>
        <source>название</source>
        <translation>name</translation>
    </message>
    <message>
        <source>шрифт</source>
        <translation>font</translation>
    </message>
    <message>
        <source>размер</source>
        <translation>size</translation>
    </message>
    <message>
        <source>цвет</source>
        <translation>colour</translation>
    </message>
    <message>
        <source>полужирный</source>
        <translation>bold</translation>
    </message>
    <message>
        <source>курсив</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>подчёркнутый</source>
        <translation>underline</translation>
    </message>
    <message>
        <source>зачёркнутый</source>
        <translation>strikeout</translation>
    </message>
    <message>
        <source>стандартный</source>
        <translation>standard</translation>
    </message>
    <message>
        <source>выравнивание</source>
        <translation>alignment</translation>
    </message>
    <message>
        <source>стиль абзаца</source>
        <translation>paragraph style</translation>
    </message>
    <message>
        <source>элементы</source>
        <translation>items</translation>
    </message>
    <message>
        <source>пункты маркера</source>
        <translation>marker entries</translation>
    </message>
    <message>
        <source>пункт маркера %1</source>
        <translation>marker entry %1</translation>
    </message>
    <message>
        <source>вид элемента</source>
        <translation>item type</translation>
    </message>
    <message>
        <source>текст</source>
        <translation>text</translation>
    </message>
    <message>
        <source>стиль текста</source>
        <translation>text style</translation>
    </message>
    <message>
        <source>класс</source>
        <translation>class</translation>
    </message>
    <message>
        <source>выбранный пункт</source>
        <translation>selected entry</translation>
    </message>
    <message>
        <source>ширина</source>
        <translation>width</translation>
    </message>
    <message>
        <source>формат рисунка</source>
        <translation>picture format</translation>
    </message>
    <message>
        <source>данные рисунка</source>
        <translation>picture data</translation>
    </message>
    <message>
        <source>ширина на экране</source>
        <translation>width on screen</translation>
    </message>
    <message>
        <source>высота на экране</source>
        <translation>height on screen</translation>
    </message>
    <message>
        <source>имя поля</source>
        <translation>field name</translation>
    </message>
    <message>
        <source>стили текста</source>
        <translation>text styles</translation>
    </message>
    <message>
        <source>стиль текста %1</source>
        <translation>text style %1</translation>
    </message>
    <message>
        <source>стили абзацев</source>
        <translation>paragraph styles</translation>
    </message>
    <message>
        <source>стиль абзаца %1</source>
        <translation>paragraph style %1</translation>
    </message>
    <message>
        <source>абзац %1</source>
        <translation>paragraph %1</translation>
    </message>
    <message>
        <source>элемент %1</source>
        <translation>item %1</translation>
    </message>
    <message>
        <source>объект</source>
        <translation>an object</translation>
    </message>
    <message>
        <source>список</source>
        <translation>a list</translation>
    </message>
    <message>
        <source>строка</source>
        <translation>a string</translation>
    </message>
    <message>
        <source>true или false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>целое число</source>
        <translation>a whole number</translation>
    </message>
    <message>
        <source>пустое значение null</source>
        <translation>the empty value null</translation>
    </message>
    <message>
        <source>число</source>
        <translation>a number</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>значение не указано</source>
        <translation>the value is missing</translation>
    </message>
    <message>
        <source>ожидается %1, а не %2</source>
        <translation>expected %1, not %2</translation>
    </message>
    <message>
        <source>значение %1 вне допустимых %2…%3</source>
        <translation>the value %1 is outside the allowed %2…%3</translation>
    </message>
    <message>
        <source>значение %1 записано не целым числом</source>
        <translation>the value %1 is not written as a whole number</translation>
    </message>
    <message>
        <source>%1 — не цвет вида #RRGGBB</source>
        <translation>%1 is not a colour of the form #RRGGBB</translation>
    </message>
    <message>
        <source>неизвестное выравнивание %1</source>
        <translation>unknown alignment %1</translation>
    </message>
    <message>
        <source>неизвестный вид маркера %1</source>
        <translation>unknown marker type %1</translation>
    </message>
    <message>
        <source>у маркера больше %1 пунктов</source>
        <translation>the marker has more than %1 entries</translation>
    </message>
    <message>
        <source>маркер %1 записан как другой элемент управления</source>
        <translation>the marker %1 is written as another control item</translation>
    </message>
    <message>
        <source>неизвестный вид элемента %1</source>
        <translation>unknown item type %1</translation>
    </message>
    <message>
        <source>%1 — не имя поля (от 1 до 32 знаков: латинские строчные буквы, цифры, _)</source>
        <translation>%1 is not a field name (1 to 32 characters: lowercase Latin letters, digits, _)</translation>
    </message>
    <message>
        <source>нет ни одного стиля</source>
        <translation>there are no styles</translation>
    </message>
    <message>
        <source>%1: данные base64 неверны</source>
        <translation>%1: the base64 data are invalid</translation>
    </message>
    <message>
        <source>в рисунках документа вместе больше %1 точек</source>
        <translation>the document&apos;s pictures have more than %1 pixels together</translation>
    </message>
    <message>
        <source>файл не в формате JSON: строка %1, столбец %2</source>
        <translation>the file is not in JSON format: line %1, column %2</translation>
    </message>
    <message>
        <source>это не документ LumCraft8</source>
        <translation>it is not a LumCraft8 document</translation>
    </message>
    <message>
        <source>документ сохранён более новой версией программы</source>
        <translation>the document was saved by a newer version of the program</translation>
    </message>
    <message>
        <source>файл слишком велик для документа</source>
        <translation>the file is too large for a document</translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>not enough memory</translation>
    </message>
</context>
<context>
    <name>EditingArea</name>
    <message>
        <source>Начните работу со вставки эффекта вывода, затем введите Ваш текст</source>
        <translation>Start by inserting an output effect, then type your text</translation>
    </message>
    <message>
        <source>: нет значения</source>
        <translation>: no value</translation>
    </message>
</context>
<context>
    <name>EditorPrompts</name>
    <message>
        <source>Закончен просмотр документа</source>
        <translation>End of document reached</translation>
    </message>
    <message>
        <source>Искомый текст не найден</source>
        <translation>The text was not found</translation>
    </message>
    <message>
        <source>Поле данных</source>
        <translation>Data field</translation>
    </message>
    <message>
        <source>Имя поля (строчные латинские буквы, цифры и _):</source>
        <translation>Field name (lower-case Latin letters, digits and _):</translation>
    </message>
</context>
<context>
    <name>EditorWindow</name>
    <message>
        <source>Начните работу со вставки эффекта вывода, затем введите Ваш текст</source>
        <translation>Start by inserting an output effect, then type your text</translation>
    </message>
    <message>
        <source>Новый исходный текст</source>
        <translation>New source text</translation>
    </message>
    <message>
        <source>Открыть исходный текст</source>
        <translation>Open source text</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Проверить исходный текст</source>
        <translation>Check source text</translation>
    </message>
    <message>
        <source>Предварительный просмотр...</source>
        <translation>Preview...</translation>
    </message>
    <message>
        <source>Связь с изделием...</source>
        <translation>Connect to the sign...</translation>
    </message>
    <message>
        <source>Закрыть программу</source>
        <translation>Quit the program</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Новый</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>В&amp;ыход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Отменить ввод</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить ввод</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Вырезать</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>&amp;Копировать</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>В&amp;ставить</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>У&amp;далить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>В&amp;ыделить все</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>Выделить текущее &amp;слово</source>
        <translation>Select Current &amp;Word</translation>
    </message>
    <message>
        <source>&amp;Найти...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>&amp;Вставка</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>Из графического редактора...</source>
        <translation>From the Image Editor...</translation>
    </message>
    <message>
        <source>Поле данных...</source>
        <translation>Data Field...</translation>
    </message>
    <message>
        <source>В&amp;ыполнить</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>Проверить исходный текст...</source>
        <translation>Check Source Text...</translation>
    </message>
    <message>
        <source>Значения полей...</source>
        <translation>Field Values...</translation>
    </message>
    <message>
        <source>Связь со строкой...</source>
        <translation>Connect to the Sign...</translation>
    </message>
    <message>
        <source>Живой просмотр</source>
        <translation>Live Preview</translation>
    </message>
    <message>
        <source>Графический редактор...</source>
        <translation>Image Editor...</translation>
    </message>
    <message>
        <source>Графический редактор</source>
        <translation>Image editor</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Красный</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Чёрный на красном фоне</source>
        <translation>Black on red</translation>
    </message>
    <message>
        <source>Команда не выполнена.
</source>
        <translation>The command failed.
</translation>
    </message>
    <message>
        <source>Поле данных</source>
        <translation>Data Field</translation>
    </message>
    <message>
        <source>Значения полей</source>
        <translation>Field Values</translation>
    </message>
    <message>
        <source>Не удалось связаться с окном предварительного просмотра.
</source>
        <translation>Could not reach the preview window.
</translation>
    </message>
</context>
<context>
    <name>EmulatorTexts</name>
    <message>
        <source>&quot;Светоряд 8&quot; v1.1 XP/W7 17.11.2011 - Предварительный просмотр</source>
        <translation>&quot;Светоряд 8&quot; v1.1 XP/W7 17.11.2011 - Preview</translation>
    </message>
</context>
<context>
    <name>EmulatorWindow</name>
    <message>
        <source>Пуск</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Размер пикселя дисплея:</source>
        <translation>Display pixel size:</translation>
    </message>
    <message>
        <source>Горизонтальное</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>разрешение дисплея:</source>
        <translation>display resolution:</translation>
    </message>
    <message>
        <source>Цвет пикселя</source>
        <translation>Pixel colour</translation>
    </message>
    <message>
        <source>Цвет выкл. пикселя</source>
        <translation>Unlit pixel colour</translation>
    </message>
    <message>
        <source>Цвет фона</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>Большая скорость рисования</source>
        <translation>Fast drawing</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Непредвиденная ошибка: программа не может продолжить работу и будет закрыта.</source>
        <translation>An unexpected error occurred: the program cannot go on and will close.</translation>
    </message>
</context>
<context>
    <name>FieldValues</name>
    <message>
        <source>Не удалось прочитать значения полей из файла</source>
        <translation>Could not read the field values from the file</translation>
    </message>
    <message>
        <source>файл не подходит</source>
        <translation>the file is not a field values file</translation>
    </message>
    <message>
        <source>Не удалось сохранить значения полей в файл</source>
        <translation>Could not save the field values to the file</translation>
    </message>
    <message>
        <source>Введите имя поля.</source>
        <translation>Enter a field name.</translation>
    </message>
    <message>
        <source>Имя поля может состоять только из строчных латинских букв (a-z), цифр и знака подчёркивания.</source>
        <translation>A field name may hold only lowercase Latin letters (a-z), digits and the underscore.</translation>
    </message>
    <message>
        <source>Имя поля длиннее 32 символов.</source>
        <translation>The field name is longer than 32 characters.</translation>
    </message>
    <message>
        <source>Значение поля %1 не является текстом.</source>
        <translation>The value of the field %1 is not text.</translation>
    </message>
    <message>
        <source>Значение поля %1 длиннее 1000 символов.</source>
        <translation>The value of the field %1 is longer than 1000 characters.</translation>
    </message>
    <message>
        <source>Значение поля %1 содержит управляющие символы (перевод строки, табуляцию и т. п.).</source>
        <translation>The value of the field %1 contains control characters (line breaks, tabs and the like).</translation>
    </message>
    <message>
        <source>Поле %1 указано дважды.</source>
        <translation>The field %1 is given twice.</translation>
    </message>
</context>
<context>
    <name>FieldValuesDialog</name>
    <message>
        <source>Значения полей</source>
        <translation>Field Values</translation>
    </message>
    <message>
        <source>Имя поля</source>
        <translation>Field name</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Удалить</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>FileCauses</name>
    <message>
        <source>нет такой папки</source>
        <translation>there is no such folder</translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>часть пути к файлу не папка</source>
        <translation>part of the file&apos;s path is not a folder</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>нет прав на чтение</source>
        <translation>no permission to read</translation>
    </message>
    <message>
        <source>диск заполнен</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>диск только для чтения</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>слишком длинное имя файла</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>ссылки на файл ведут по кругу</source>
        <translation>the links to the file go round in a loop</translation>
    </message>
    <message>
        <source>недостаточно памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>сбой диска</source>
        <translation>disk failure</translation>
    </message>
    <message>
        <source>файл слишком велик</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>файл занят другой программой</source>
        <translation>the file is in use by another program</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>ошибка чтения</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1 %2: %3.</source>
        <translation>%1 %2: %3.</translation>
    </message>
</context>
<context>
    <name>FindDialog</name>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>&amp;Образец:</source>
        <translation>Fi&amp;nd what:</translation>
    </message>
    <message>
        <source>Только &amp;слово целиком</source>
        <translation>Match &amp;whole word only</translation>
    </message>
    <message>
        <source>С учетом &amp;регистра</source>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <source>Направление</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>&amp;Вверх</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>Вн&amp;из</source>
        <translation>&amp;Down</translation>
    </message>
    <message>
        <source>&amp;Найти далее</source>
        <translation>&amp;Find Next</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ImageEditorTexts</name>
    <message>
        <source> - Графический редактор</source>
        <translation> - Image Editor</translation>
    </message>
    <message>
        <source>Ширина рисунка:</source>
        <translation>Picture width:</translation>
    </message>
    <message>
        <source>Сохранить в файл?</source>
        <translation>Save to a file?</translation>
    </message>
    <message>
        <source>Изображение было изменено</source>
        <translation>The picture has been changed</translation>
    </message>
    <message>
        <source>Ошибка - </source>
        <translation>Error - </translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Новый</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;As...</translation>
    </message>
    <message>
        <source>З&amp;акрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>В&amp;ставить</source>
        <translation>&amp;Insert</translation>
    </message>
    <message>
        <source>&amp;Галерея...</source>
        <translation>&amp;Gallery...</translation>
    </message>
    <message>
        <source>&amp;Текст как рисунок...</source>
        <translation>&amp;Text as a Picture...</translation>
    </message>
    <message>
        <source>&amp;Рисунок из файла...</source>
        <translation>&amp;Picture from a File...</translation>
    </message>
    <message>
        <source>Галерея</source>
        <translation>Gallery</translation>
    </message>
    <message>
        <source>Поиск:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>название или метка, по-русски или по-английски</source>
        <translation>name or tag, in English or Russian</translation>
    </message>
    <message>
        <source>Галерея не найдена</source>
        <translation>Gallery not found</translation>
    </message>
    <message>
        <source>Текст как рисунок</source>
        <translation>Text as a Picture</translation>
    </message>
    <message>
        <source>Текст:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Текст</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Шрифт:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Начертание:</source>
        <translation>Style:</translation>
    </message>
    <message>
        <source>Высота заглавных букв, точек:</source>
        <translation>Capital letter height, dots:</translation>
    </message>
    <message>
        <source>Порог:</source>
        <translation>Threshold:</translation>
    </message>
    <message>
        <source>Сглаживание (порог решает, какие края светятся)</source>
        <translation>Smoothing (the threshold decides which edges light up)</translation>
    </message>
    <message>
        <source>Изображения (*.bmp *.png *.jpg *.jpeg *.gif *.svg *.svgz *.webp *.tif *.tiff *.ico)</source>
        <translation>Images (*.bmp *.png *.jpg *.jpeg *.gif *.svg *.svgz *.webp *.tif *.tiff *.ico)</translation>
    </message>
    <message>
        <source>Рисунок в 8 строк</source>
        <translation>Picture in 8 Rows</translation>
    </message>
    <message>
        <source>Уменьшить до 8 строк</source>
        <translation>Scale down to 8 rows</translation>
    </message>
    <message>
        <source>Обрезать до 8 средних строк</source>
        <translation>Crop to the middle 8 rows</translation>
    </message>
    <message>
        <source>Порог</source>
        <translation>Threshold</translation>
    </message>
    <message>
        <source>Упорядоченный растр</source>
        <translation>Ordered dithering</translation>
    </message>
    <message>
        <source>Инвертировать</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Рисунок %1 × %2 точек станет %3 × 8</source>
        <translation>The %1 × %2 dot picture becomes %3 × 8</translation>
    </message>
    <message>
        <source>Часть %1 × %2 точек рисунка %3 × %4 станет %5 × 8</source>
        <translation>A %1 × %2 dot part of the %3 × %4 picture becomes %5 × 8</translation>
    </message>
    <message>
        <source>Обведите мышью часть рисунка, которую взять</source>
        <translation>Drag the mouse around the part of the picture to take</translation>
    </message>
    <message>
        <source>Весь рисунок</source>
        <translation>Whole picture</translation>
    </message>
    <message>
        <source>Ширина, столбцов:</source>
        <translation>Width, columns:</translation>
    </message>
    <message>
        <source>Рисунок ссылается на другие файлы (%1): они не загружены, показано только то, что в самом файле.</source>
        <translation>The picture refers to other files (%1): they were not loaded; only what is in the file itself is shown.</translation>
    </message>
</context>
<context>
    <name>InsertionLimits</name>
    <message>
        <source>Рисунок не вставлен: в нём больше %1 точек, а такой документ нельзя было бы открыть.</source>
        <translation>The picture was not inserted: it has more than %1 pixels, and such a document could not be opened.</translation>
    </message>
    <message>
        <source>Рисунок не вставлен: он был бы показан шире или выше %1 точек, а такой документ нельзя было бы открыть.</source>
        <translation>The picture was not inserted: it would be shown wider or taller than %1 pixels, and such a document could not be opened.</translation>
    </message>
    <message>
        <source>Вставка отменена: в рисунках документа было бы больше %1 точек, а такой документ нельзя было бы открыть.</source>
        <translation>Nothing was inserted: the document&apos;s pictures would have more than %1 pixels, and such a document could not be opened.</translation>
    </message>
    <message>
        <source>Вставка отменена: файл документа был бы больше %1 МБ, а такой документ нельзя было бы открыть.</source>
        <translation>Nothing was inserted: the document&apos;s file would be larger than %1 MB, and such a document could not be opened.</translation>
    </message>
    <message>
        <source>Вставка отменена: в файле документа было бы больше %1 значений, а такой документ нельзя было бы открыть.</source>
        <translation>Nothing was inserted: the document&apos;s file would hold more than %1 values, and such a document could not be opened.</translation>
    </message>
    <message>
        <source>Вставка невозможна</source>
        <translation>Cannot insert</translation>
    </message>
</context>
<context>
    <name>LinkTexts</name>
    <message>
        <source>Передано %1 из %2 байт</source>
        <translation>Sent %1 of %2 bytes</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>Не удалось прочитать результат проверки исходного текста %1: %2.</source>
        <translation>Could not read the result of the source text check %1: %2.</translation>
    </message>
    <message>
        <source>Открытие порта...</source>
        <translation>Opening the port...</translation>
    </message>
    <message>
        <source>Линия стоит! %1 байт</source>
        <translation>Line stalled! %1 bytes</translation>
    </message>
    <message>
        <source>%1/%2 байт</source>
        <translation>%1/%2 bytes</translation>
    </message>
    <message>
        <source>. Линия не принимает данные.</source>
        <translation>. The line does not take data.</translation>
    </message>
    <message>
        <source>, осталось %1</source>
        <translation>, %1 left</translation>
    </message>
    <message>
        <source>Передача остановлена. Пока она шла, линия задерживала данные: записей в порт, не завершившихся вовремя: %1.

</source>
        <translation>The transfer was stopped. While it ran, the line held data back: writes to the port that did not finish in time: %1.

</translation>
    </message>
    <message>
        <source>Передача окончена, но линия задерживала данные: записей в порт, не завершившихся вовремя: %1.

</source>
        <translation>The transfer has finished, but the line held data back: writes to the port that did not finish in time: %1.

</translation>
    </message>
    <message>
        <source>Изделие могло получить повреждённую программу. Повторите загрузку данных.</source>
        <translation>The sign may have received a damaged program. Upload the data again.</translation>
    </message>
    <message>
        <source>Часы изделия могли быть установлены неверно. Повторите установку часов.</source>
        <translation>The sign&apos;s clock may have been set wrong. Set the clock again.</translation>
    </message>
    <message>
        <source>Соединение - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</source>
        <translation>Connection - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</translation>
    </message>
    <message>
        <source>Ошибка - Соединение - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</source>
        <translation>Error - Connection - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</translation>
    </message>
    <message>
        <source>Соединение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Порт:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Порт включен</source>
        <translation>Port open</translation>
    </message>
    <message>
        <source>Порт выключен</source>
        <translation>Port closed</translation>
    </message>
    <message>
        <source>Загрузить данные</source>
        <translation>Upload data</translation>
    </message>
    <message>
        <source>Проверить перед загр.</source>
        <translation>Check before upload</translation>
    </message>
    <message>
        <source>Установить часы</source>
        <translation>Set clock</translation>
    </message>
    <message>
        <source>Системные часы</source>
        <translation>System clock</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Не найден результат проверки исходного текста.

Выполните проверку исходного текста.</source>
        <translation>The result of the source text check was not found.

Check the source text first.</translation>
    </message>
    <message>
        <source>Размер данных результата проверки исходного текста слишком велик.</source>
        <translation>The result of the source text check is too large.</translation>
    </message>
    <message>
        <source>Проверка исходного текста не завершилась успешно: в тексте ошибка, или проверка была прервана. Результат проверки может быть неполным.

Всё равно загрузить данные в изделие?</source>
        <translation>The source text check did not succeed: the text has an error, or the check was stopped. Its result may be incomplete.

Upload the data to the sign anyway?</translation>
    </message>
    <message>
        <source>Идёт проверка исходного текста: программа для изделия ещё записывается. Дождитесь окончания проверки и повторите.</source>
        <translation>The source text is being checked: the program for the sign is still being written. Wait for the check to finish and try again.</translation>
    </message>
    <message>
        <source>Идёт передача данных в изделие. Остановить передачу и закрыть программу?</source>
        <translation>Data is being sent to the sign. Stop the transfer and close the program?</translation>
    </message>
    <message>
        <source>Данные загружены</source>
        <translation>Data uploaded</translation>
    </message>
    <message>
        <source>Часы установлены</source>
        <translation>Clock set</translation>
    </message>
    <message>
        <source>Остановка передачи...</source>
        <translation>Stopping the transfer...</translation>
    </message>
    <message>
        <source>Передача остановлена</source>
        <translation>Transfer stopped</translation>
    </message>
    <message>
        <source>Передача не удалась</source>
        <translation>Transfer failed</translation>
    </message>
    <message>
        <source>Отправить программу ещё раз?</source>
        <translation>Send the program again?</translation>
    </message>
</context>
<context>
    <name>MarkerKinds</name>
    <message>
        <source>Слева</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>Справа</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>В центре</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Сдвигом влево</source>
        <translation>Scroll left</translation>
    </message>
    <message>
        <source>Сдвигом вправо</source>
        <translation>Scroll right</translation>
    </message>
    <message>
        <source>Сдвигом вниз</source>
        <translation>Scroll down</translation>
    </message>
    <message>
        <source>Сдвигом вверх</source>
        <translation>Scroll up</translation>
    </message>
    <message>
        <source>Сдвигом из центра</source>
        <translation>Scroll out of centre</translation>
    </message>
    <message>
        <source>Сдвигом в центр</source>
        <translation>Scroll to centre</translation>
    </message>
    <message>
        <source>Открывать слева</source>
        <translation>Reveal from left</translation>
    </message>
    <message>
        <source>Открывать справа</source>
        <translation>Reveal from right</translation>
    </message>
    <message>
        <source>Открывать сверху</source>
        <translation>Reveal from top</translation>
    </message>
    <message>
        <source>Открывать снизу</source>
        <translation>Reveal from bottom</translation>
    </message>
    <message>
        <source>Откр. случ. точками</source>
        <translation>Reveal by random dots</translation>
    </message>
    <message>
        <source>Откр. случ. столбцами</source>
        <translation>Reveal by random columns</translation>
    </message>
    <message>
        <source>Откр. случ. линиями</source>
        <translation>Reveal by random lines</translation>
    </message>
    <message>
        <source>Пепел слева</source>
        <translation>Ashes from left</translation>
    </message>
    <message>
        <source>Пепел справа</source>
        <translation>Ashes from right</translation>
    </message>
    <message>
        <source>Растянуть из центра(гор.)</source>
        <translation>Stretch from centre (horiz.)</translation>
    </message>
    <message>
        <source>Случайный</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>Очистить видео буфер</source>
        <translation>Clear video buffer</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Верт. сдвиг. в центр</source>
        <translation>Vert. scroll to centre</translation>
    </message>
    <message>
        <source>Верт. сдвиг. из центра</source>
        <translation>Vert. scroll out of centre</translation>
    </message>
    <message>
        <source>Стирать справа</source>
        <translation>Wipe from right</translation>
    </message>
    <message>
        <source>Стирать слева</source>
        <translation>Wipe from left</translation>
    </message>
    <message>
        <source>Стирать сверху</source>
        <translation>Wipe from top</translation>
    </message>
    <message>
        <source>Стирать снизу</source>
        <translation>Wipe from bottom</translation>
    </message>
    <message>
        <source>Случайными точками</source>
        <translation>Random dots</translation>
    </message>
    <message>
        <source>Случайными столбцами</source>
        <translation>Random columns</translation>
    </message>
    <message>
        <source>Случайными линиями</source>
        <translation>Random lines</translation>
    </message>
    <message>
        <source>Падением точек</source>
        <translation>Falling dots</translation>
    </message>
    <message>
        <source>Рассыпанием точек</source>
        <translation>Scattering dots</translation>
    </message>
    <message>
        <source>Молния слева</source>
        <translation>Lightning from left</translation>
    </message>
    <message>
        <source>Молния справа</source>
        <translation>Lightning from right</translation>
    </message>
    <message>
        <source>*Негатив</source>
        <translation>*Negative</translation>
    </message>
    <message>
        <source>*Негатив слева</source>
        <translation>*Negative from left</translation>
    </message>
    <message>
        <source>*Негатив справа</source>
        <translation>*Negative from right</translation>
    </message>
    <message>
        <source>*Зеркальный гор.</source>
        <translation>*Mirror horizontally</translation>
    </message>
    <message>
        <source>*Зеркальный верт.</source>
        <translation>*Mirror vertically</translation>
    </message>
    <message>
        <source>0,1 сек.</source>
        <translation>0.1 s</translation>
    </message>
    <message>
        <source>0,3 сек.</source>
        <translation>0.3 s</translation>
    </message>
    <message>
        <source>0,5 сек.</source>
        <translation>0.5 s</translation>
    </message>
    <message>
        <source>1 сек.</source>
        <translation>1 s</translation>
    </message>
    <message>
        <source>2 сек.</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>3 сек.</source>
        <translation>3 s</translation>
    </message>
    <message>
        <source>4 сек.</source>
        <translation>4 s</translation>
    </message>
    <message>
        <source>5 сек.</source>
        <translation>5 s</translation>
    </message>
    <message>
        <source>6 сек.</source>
        <translation>6 s</translation>
    </message>
    <message>
        <source>7 сек.</source>
        <translation>7 s</translation>
    </message>
    <message>
        <source>8 сек.</source>
        <translation>8 s</translation>
    </message>
    <message>
        <source>9 сек.</source>
        <translation>9 s</translation>
    </message>
    <message>
        <source>10 сек.</source>
        <translation>10 s</translation>
    </message>
    <message>
        <source>11 сек.</source>
        <translation>11 s</translation>
    </message>
    <message>
        <source>12 сек.</source>
        <translation>12 s</translation>
    </message>
    <message>
        <source>13 сек.</source>
        <translation>13 s</translation>
    </message>
    <message>
        <source>14 сек.</source>
        <translation>14 s</translation>
    </message>
    <message>
        <source>15 сек.</source>
        <translation>15 s</translation>
    </message>
    <message>
        <source>Широкий высокий</source>
        <translation>Wide tall</translation>
    </message>
    <message>
        <source>Высокий 6x8</source>
        <translation>Tall 6x8</translation>
    </message>
    <message>
        <source>Время в формате чч:мм</source>
        <translation>Time as hh:mm</translation>
    </message>
    <message>
        <source>Время в формате чч:мм:сс</source>
        <translation>Time as hh:mm:ss</translation>
    </message>
    <message>
        <source>Дата в формате мм/дд/гггг</source>
        <translation>Date as mm/dd/yyyy</translation>
    </message>
    <message>
        <source>Дата в формате дд-мм-гггг</source>
        <translation>Date as dd-mm-yyyy</translation>
    </message>
    <message>
        <source>Дата в формате гггг-мм-дд</source>
        <translation>Date as yyyy-mm-dd</translation>
    </message>
    <message>
        <source>Режим вывода</source>
        <translation>Output effect</translation>
    </message>
    <message>
        <source>Режим вывода текста</source>
        <translation>How the text appears</translation>
    </message>
    <message>
        <source>В.</source>
        <translation>Out.</translation>
    </message>
    <message>
        <source>Режим очистки</source>
        <translation>Clear effect</translation>
    </message>
    <message>
        <source>Режим очистки дисплея</source>
        <translation>How the display is cleared</translation>
    </message>
    <message>
        <source>О.</source>
        <translation>Clr.</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>П.</source>
        <translation>P.</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Скорость вывода</source>
        <translation>Output speed</translation>
    </message>
    <message>
        <source>С.</source>
        <translation>Sp.</translation>
    </message>
    <message>
        <source>Шрифт</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Шрифт текста</source>
        <translation>Text font</translation>
    </message>
    <message>
        <source>Ш.</source>
        <translation>F.</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Вывести дополнительную информацию</source>
        <translation>Show extra information</translation>
    </message>
    <message>
        <source>И.</source>
        <translation>I.</translation>
    </message>
</context>
<context>
    <name>PictogramGallery</name>
    <message>
        <source>рисунок %1 × %2 точек, а в галерее рисунки в %3 строк шириной не больше %4 точек</source>
        <translation>the picture is %1 × %2 pixels, but gallery pictures are %3 rows high and no more than %4 pixels wide</translation>
    </message>
    <message>
        <source>«%1» (%2): %3</source>
        <translation>“%1” (%2): %3</translation>
    </message>
    <message>
        <source>Не показан рисунок %1.</source>
        <translation>A picture is not shown: %1.</translation>
    </message>
    <message>
        <source>Не показано рисунков: %1. </source>
        <translation>Pictures not shown: %1. </translation>
    </message>
    <message>
        <source>; и ещё %1</source>
        <translation>; and %1 more</translation>
    </message>
</context>
<context>
    <name>PictogramIndex</name>
    <message>
        <source>нет такого файла</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл (устройство, канал или сокет)</source>
        <translation>it is not a regular file (a device, pipe or socket)</translation>
    </message>
    <message>
        <source>файл указателя слишком велик</source>
        <translation>the index file is too large</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>текст не в кодировке UTF-8</source>
        <translation>the text is not in UTF-8</translation>
    </message>
    <message>
        <source>нужно четыре поля через &quot;|&quot;, а их %1</source>
        <translation>four fields separated by &quot;|&quot; are needed, but there are %1</translation>
    </message>
    <message>
        <source>имя файла &quot;%1&quot; не годится: нужны латинские буквы, цифры, &quot;_&quot;, &quot;-&quot; и окончание &quot;.bmp&quot;</source>
        <translation>the file name &quot;%1&quot; will not do: it needs Latin letters, digits, &quot;_&quot;, &quot;-&quot; and the ending &quot;.bmp&quot;</translation>
    </message>
    <message>
        <source>у рисунка нет названия</source>
        <translation>the picture has no name</translation>
    </message>
    <message>
        <source>файл &quot;%1&quot; назван второй раз</source>
        <translation>the file &quot;%1&quot; is named a second time</translation>
    </message>
    <message>
        <source>рисунков больше %1</source>
        <translation>there are more than %1 pictures</translation>
    </message>
    <message>
        <source>в указателе нет ни одного рисунка</source>
        <translation>the index holds no pictures</translation>
    </message>
</context>
<context>
    <name>PictureMessages</name>
    <message>
        <source>это не файл BMP</source>
        <translation>it is not a BMP file</translation>
    </message>
    <message>
        <source>такой вид рисунка не поддерживается</source>
        <translation>this kind of picture is not supported</translation>
    </message>
    <message>
        <source>рисунок слишком велик</source>
        <translation>the picture is too large</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>нет такого файла</source>
        <translation>there is no such file</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>это не обычный файл (устройство, канал или сокет)</source>
        <translation>it is not a regular file (a device, pipe or socket)</translation>
    </message>
    <message>
        <source>файл только для чтения, он не перезаписан</source>
        <translation>the file is read-only; it was not overwritten</translation>
    </message>
    <message>
        <source>ошибка чтения</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>ошибка записи</source>
        <translation>write error</translation>
    </message>
    <message>
        <source>это не рисунок известного вида</source>
        <translation>it is not a known kind of picture</translation>
    </message>
    <message>
        <source>рисунок не читается</source>
        <translation>the picture cannot be read</translation>
    </message>
    <message>
        <source>у рисунка нет точек</source>
        <translation>the picture has no pixels</translation>
    </message>
    <message>
        <source>сжатый рисунок не распаковывается</source>
        <translation>the compressed picture cannot be unpacked</translation>
    </message>
    <message>
        <source>рисунок SVG не дописан до конца</source>
        <translation>the SVG drawing is incomplete</translation>
    </message>
    <message>
        <source>рисунок SVG повреждён</source>
        <translation>the SVG drawing is damaged</translation>
    </message>
    <message>
        <source>рисунок SVG слишком сложен</source>
        <translation>the SVG drawing is too complex</translation>
    </message>
    <message>
        <source>рисунок повреждён</source>
        <translation>the picture is damaged</translation>
    </message>
    <message>
        <source>%1: %2 на %3 точек</source>
        <translation>%1: %2 by %3 pixels</translation>
    </message>
    <message>
        <source>%1: в нём больше %2 элементов, а в 8 строках не больше %2 точек</source>
        <translation>%1: it has more than %2 elements, and 8 rows have no more than %2 pixels</translation>
    </message>
</context>
<context>
    <name>PortProblem</name>
    <message>
        <source>такого порта нет</source>
        <translation>there is no such port</translation>
    </message>
    <message>
        <source>занят другой программой</source>
        <translation>is in use by another program</translation>
    </message>
    <message>
        <source>недоступен: нет прав на работу с ним</source>
        <translation>is not available: no permission to use it</translation>
    </message>
    <message>
        <source>не является последовательным портом</source>
        <translation>is not a serial port</translation>
    </message>
    <message>
        <source>не принимает настройки связи (4800 бод, 8 бит данных, 2 стоповых бита)</source>
        <translation>does not take the link settings (4800 baud, 8 data bits, 2 stop bits)</translation>
    </message>
    <message>
        <source>перестал работать во время передачи (устройство отключено?)</source>
        <translation>stopped working during the transfer (is the device unplugged?)</translation>
    </message>
    <message>
        <source>сообщил об ошибке</source>
        <translation>reported an error</translation>
    </message>
    <message>
        <source>передано %1 из %2 байт.</source>
        <translation>%1 of %2 bytes were sent.</translation>
    </message>
    <message>
        <source> Изделие может теперь хранить неполную программу.</source>
        <translation> The sign may now hold an incomplete program.</translation>
    </message>
    <message>
        <source> Часы изделия могли не установиться.</source>
        <translation> The sign&apos;s clock may not have been set.</translation>
    </message>
    <message>
        <source>Адрес %1 не является адресом порта в сети (%2). Пример: socket://192.168.0.7:4001.</source>
        <translation>The address %1 is not the address of a network port (%2). Example: socket://192.168.0.7:4001.</translation>
    </message>
    <message>
        <source>Узел сети %1 не найден: такого имени нет.</source>
        <translation>The host %1 was not found: there is no such name.</translation>
    </message>
    <message>
        <source>Имя узла %1 не удалось найти за %2 с: служба имён не ответила.</source>
        <translation>The host name %1 could not be looked up within %2 s: the name service did not answer.</translation>
    </message>
    <message>
        <source>Узел %1 отказал в соединении: там не ждут подключений.</source>
        <translation>The host %1 refused the connection: nothing there accepts connections.</translation>
    </message>
    <message>
        <source>Узел %1 не ответил за %2 с.</source>
        <translation>The host %1 did not answer within %2 s.</translation>
    </message>
    <message>
        <source>Соединение с %1 прервано: %2</source>
        <translation>The connection to %1 was broken: %2</translation>
    </message>
    <message>
        <source>Соединение с %1 прервано.</source>
        <translation>The connection to %1 was broken.</translation>
    </message>
    <message>
        <source>Узел %1 не принимает управление портом по RFC 2217: это не сервер последовательного порта в режиме RFC 2217.</source>
        <translation>The host %1 does not accept port control by RFC 2217: it is not a serial port server in RFC 2217 mode.</translation>
    </message>
    <message>
        <source>Узел %1 установил другие настройки порта вместо 4800 бод 8N2 без управления потоком.

Подробности: %2</source>
        <translation>The host %1 set other port settings instead of 4800 baud 8N2 without flow control.

Details: %2</translation>
    </message>
    <message>
        <source>Узел %1 отвечает по протоколу Telnet: это порт RFC 2217, а не «сырой» TCP, и он потерял бы каждый байт 0xFF программы. Передача остановлена.

Укажите адрес rfc2217://%1.</source>
        <translation>The host %1 answers in the Telnet protocol: it is an RFC 2217 port, not a raw TCP one, and it would lose every 0xFF byte of the program. The transfer was stopped.

Use the address rfc2217://%1.</translation>
    </message>
    <message>
        <source>Узел %1 перестал принимать данные: %2</source>
        <translation>The host %1 stopped taking data: %2</translation>
    </message>
    <message>
        <source>Узел %1 перестал принимать данные (ничего за %2 с).</source>
        <translation>The host %1 stopped taking data (nothing for %2 s).</translation>
    </message>
    <message>
        <source>Соединение с %1 не удалось.

Подробности: %2</source>
        <translation>Could not connect to %1.

Details: %2</translation>
    </message>
    <message>
        <source>Порт %1 не найден: такого порта нет.</source>
        <translation>The port %1 was not found: there is no such port.</translation>
    </message>
    <message>
        <source>Порт %1 %2.</source>
        <translation>The port %1 %2.</translation>
    </message>
    <message>
        <source>%1

Подробности: %2</source>
        <translation>%1

Details: %2</translation>
    </message>
    <message>
        <source>Порт %1: %2</source>
        <translation>Port %1: %2</translation>
    </message>
    <message>
        <source>Сервер по адресу %1 прислал в ответ %2 байт, хотя изделие ничего не отвечает: возможно, это не линия изделия.</source>
        <translation>The server at %1 sent %2 bytes back, though the sign never answers: it may not be the sign&apos;s line.</translation>
    </message>
    <message>
        <source> Порт Telnet или RFC 2217 указывается как %1.</source>
        <translation> A Telnet or RFC 2217 port is given as %1.</translation>
    </message>
</context>
<context>
    <name>PreviewStrip</name>
    <message>
        <source>С начала</source>
        <translation>From start</translation>
    </message>
    <message>
        <source>Показывать всё сообщение с начала</source>
        <translation>Show the whole message from its start</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Остановить показ на месте</source>
        <translation>Stop the show where it is</translation>
    </message>
    <message>
        <source>Горизонтальное разрешение дисплея</source>
        <translation>Horizontal display resolution</translation>
    </message>
    <message>
        <source>Размер пикселя дисплея</source>
        <translation>Display pixel size</translation>
    </message>
</context>
<context>
    <name>RecoveryTexts</name>
    <message>
        <source>%1 Б</source>
        <translation>%1 B</translation>
    </message>
    <message>
        <source>%1 КБ</source>
        <translation>%1 KB</translation>
    </message>
    <message>
        <source>%1 МБ</source>
        <translation>%1 MB</translation>
    </message>
    <message>
        <source>%1 ГБ</source>
        <translation>%1 GB</translation>
    </message>
    <message>
        <source>,</source>
        <extracomment>The decimal separator of a size (&quot;1,5 КБ&quot;).</extracomment>
        <translation>.</translation>
    </message>
    <message>
        <source>«%1», %2, %3</source>
        <translation>“%1”, %2, %3</translation>
    </message>
    <message>
        <source>«%1» (%2), %3, %4</source>
        <translation>“%1” (%2), %3, %4</translation>
    </message>
    <message>
        <source>не удалось создать папку %1: %2.</source>
        <translation>could not create the folder %1: %2.</translation>
    </message>
    <message>
        <source>папка %1 принадлежит не этому пользователю или открыта для других пользователей.</source>
        <translation>the folder %1 belongs to another user or is open to other users.</translation>
    </message>
    <message>
        <source>не удалось создать файл блокировки %1: %2.</source>
        <translation>could not create the lock file %1: %2.</translation>
    </message>
    <message>
        <source>в папке %1 не нашлось свободного имени для копии.</source>
        <translation>the folder %1 has no free name left for a copy.</translation>
    </message>
    <message>
        <source>не удалось записать файл %1: %2.</source>
        <translation>could not write the file %1: %2.</translation>
    </message>
    <message>
        <source>не удалось записать файл %1: на его месте стоит ссылка или не обычный файл.</source>
        <translation>could not write the file %1: there is a link or a special file in its place.</translation>
    </message>
    <message>
        <source>не удалось записать файл %1.</source>
        <translation>could not write the file %1.</translation>
    </message>
    <message>
        <source>Копии несохранённых документов для восстановления после сбоя не будут сохраняться: %1</source>
        <translation>Copies of unsaved documents for recovery after a crash will not be kept: %1</translation>
    </message>
    <message>
        <source>Копия несохранённого документа для восстановления после сбоя не записана: %1</source>
        <translation>The copy of the unsaved document for recovery after a crash was not written: %1</translation>
    </message>
    <message>
        <source>Восстановление документа</source>
        <translation>Document Recovery</translation>
    </message>
    <message>
        <source>После сбоя остались несохранённые документы. Отметьте нужные и выберите, что с ними сделать; остальные будут предложены при следующем запуске.</source>
        <translation>Unsaved documents were left after a crash. Tick the ones you want and choose what to do with them; the others will be offered at the next start.</translation>
    </message>
    <message>
        <source>Восстановить отмеченные</source>
        <translation>Restore Ticked</translation>
    </message>
    <message>
        <source>Удалить отмеченные</source>
        <translation>Delete Ticked</translation>
    </message>
    <message>
        <source>Оставить на потом</source>
        <translation>Keep for Later</translation>
    </message>
</context>
<context>
    <name>WindowHost</name>
    <message>
        <source> Показывать нечего.</source>
        <translation> Nothing to show.</translation>
    </message>
    <message>
        <source>Файла программы %1 нет: проверьте исходный текст в редакторе.</source>
        <translation>There is no program file %1: check the source text in the editor.</translation>
    </message>
    <message>
        <source>Программа %1 (%2 байт) больше памяти табло (%3 байт): табло её не примет.</source>
        <translation>The program %1 (%2 bytes) is larger than the sign&apos;s memory (%3 bytes): the sign will not take it.</translation>
    </message>
    <message>
        <source>более %1</source>
        <translation>over %1</translation>
    </message>
    <message>
        <source>Файл программы %1 не читается (%2).</source>
        <translation>The program file %1 cannot be read (%2).</translation>
    </message>
</context>
</TS>
