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
</context>
<context>
    <name>CheckTexts</name>
    <message>
        <source>Проверка исходного текста - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</source>
        <translation>Source text check - &quot;Светоряд&quot; XP/W7 v2.2.1 16.11.2011</translation>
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
