<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Browse</name>
    <message>
        <source>thumbs: %1 ist kein Verzeichnis</source>
        <translation>thumbs: %1 is not a folder</translation>
    </message>
    <message>
        <source>thumbs: %1 kann nicht angelegt werden. %2</source>
        <translation>thumbs: %1 cannot be created. %2</translation>
    </message>
    <message>
        <source>%1: kein PNG erzeugt</source>
        <translation>%1: no PNG created</translation>
    </message>
    <message>
        <source>rechte Maustaste für Optionen-Menü</source>
        <translation>Right-click for the options menu</translation>
    </message>
    <message>
        <source>1 Bild nicht angezeigt (Dateiname kein gültiges UTF-8)</source>
        <translation>1 picture not shown (file name not valid UTF-8)</translation>
    </message>
    <message>
        <source>%1 Bilder nicht angezeigt (Dateiname kein gültiges UTF-8)</source>
        <translation>%1 pictures not shown (file name not valid UTF-8)</translation>
    </message>
    <message>
        <source>1 Bild im %1 wird nicht angezeigt, da sein Dateiname kein gültiges UTF-8 ist.</source>
        <translation>1 picture in the %1 is not shown because its file name is not valid UTF-8.</translation>
    </message>
    <message>
        <source>%1 Bilder im %2 werden nicht angezeigt, da ihr Dateiname kein gültiges UTF-8 ist.</source>
        <translation>%1 pictures in the %2 are not shown because their file names are not valid UTF-8.</translation>
    </message>
    <message>
        <source>Original - Verzeichnis</source>
        <translation>Originals folder</translation>
    </message>
    <message>
        <source>Ausgabe - Verzeichnis</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>Keine Bilder in diesem Verzeichnis gefunden.</source>
        <translation>No pictures found in this folder.</translation>
    </message>
    <message>
        <source>in linkes Teilbild laden</source>
        <translation>Load into left view</translation>
    </message>
    <message>
        <source>in mittleres Teilbild laden</source>
        <translation>Load into middle view</translation>
    </message>
    <message>
        <source>in rechtes Teilbild laden</source>
        <translation>Load into right view</translation>
    </message>
    <message>
        <source>neues Kombibild anlegen</source>
        <translation>New combined picture</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Aufruf: triptona-cli </source>
        <translation>Usage: triptona-cli </translation>
    </message>
    <message>
        <source>
Argumente und Optionen:
</source>
        <translation>
Arguments and options:
</translation>
    </message>
    <message>
        <source>Ausgabe: </source>
        <translation>Output: </translation>
    </message>
    <message>
        <source>Die Option %1 braucht einen Wert.</source>
        <translation>The option %1 needs a value.</translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation>Unknown option: %1</translation>
    </message>
    <message>
        <source>Überzähliges Argument: %1</source>
        <translation>Surplus argument: %1</translation>
    </message>
    <message>
        <source>Es fehlt: %1</source>
        <translation>Missing: %1</translation>
    </message>
    <message>
        <source>Die Option --%1 fehlt.</source>
        <translation>The option --%1 is missing.</translation>
    </message>
    <message>
        <source>Die Option --%1 braucht einen Wert.</source>
        <translation>The option --%1 needs a value.</translation>
    </message>
    <message>
        <source>Die Option --%1 braucht eine ganze Zahl von %2 bis %3.</source>
        <translation>The option --%1 needs a whole number from %2 to %3.</translation>
    </message>
    <message>
        <source>probe DATEI...</source>
        <translation>probe FILE...</translation>
    </message>
    <message>
        <source>Liest Breite, Höhe, Dateigröße und Farbprofil aus dem Kopf von Fotos</source>
        <translation>Reads width, height, file size and colour profile from the header of photos</translation>
    </message>
    <message>
        <source>DATEI...</source>
        <translation>FILE...</translation>
    </message>
    <message>
        <source>ein oder mehrere Fotos (JPEG, HEIC, TIFF oder PNG); die Bildpunkte werden nicht dekodiert</source>
        <translation>one or more photos (JPEG, HEIC, TIFF or PNG); the pixels are not decoded</translation>
    </message>
    <message>
        <source>je Datei eine Zeile BREITExHÖHE BYTES DATEI (Breite und Höhe so, wie das Bild gezeigt wird, also nach der Drehung aus den EXIF-Daten). Trägt eine Datei ein Farbprofil, folgt eine eingerückte Zeile mit seinem Namen und damit, ob die Farben in sRGB umgerechnet werden. Eine unlesbare Datei wird auf der Fehlerausgabe gemeldet; die übrigen werden trotzdem gelesen (Code 1).</source>
        <translation>one line WIDTHxHEIGHT BYTES FILE per file (width and height as the picture is shown, i.e. after the rotation from the EXIF data). If a file carries a colour profile, an indented line follows with the profile&apos;s name and whether the colours are converted to sRGB. An unreadable file is reported on standard error; the others are read all the same (code 1).</translation>
    </message>
    <message>
        <source>DATEI</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>decode DATEI --out ZIEL.jpg [--quality Q]</source>
        <translation>decode FILE --out TARGET.jpg [--quality Q]</translation>
    </message>
    <message>
        <source>Dekodiert ein Bild und schreibt es wieder als JPEG-Datei</source>
        <translation>Decodes a picture and writes it back as a JPEG file</translation>
    </message>
    <message>
        <source>das Foto (JPEG, HEIC, TIFF oder PNG)</source>
        <translation>the photo (JPEG, HEIC, TIFF or PNG)</translation>
    </message>
    <message>
        <source>--out ZIEL.jpg</source>
        <translation>--out TARGET.jpg</translation>
    </message>
    <message>
        <source>die JPEG-Datei, die geschrieben wird (eine vorhandene wird ersetzt)</source>
        <translation>the JPEG file to write (an existing one is replaced)</translation>
    </message>
    <message>
        <source>--quality Q</source>
        <translation>--quality Q</translation>
    </message>
    <message>
        <source>JPEG-Qualität von 1 bis 100; ohne Angabe 100</source>
        <translation>JPEG quality from 1 to 100; 100 if not given</translation>
    </message>
    <message>
        <source>BREITExHÖHE BYTES ZIEL.jpg der geschriebenen Datei</source>
        <translation>WIDTHxHEIGHT BYTES TARGET.jpg of the written file</translation>
    </message>
    <message>
        <source>compose [--left DATEI] [--middle DATEI] [--right DATEI]</source>
        <translation>compose [--left FILE] [--middle FILE] [--right FILE]</translation>
    </message>
    <message>
        <source>          [--arrangement row|stacked|single] [--adapt yes|no] [--max-edge N]
          [--yes] [--out ZIEL.jpg]</source>
        <translation>          [--arrangement row|stacked|single] [--adapt yes|no] [--max-edge N]
          [--yes] [--out TARGET.jpg]</translation>
    </message>
    <message>
        <source>Setzt bis zu drei Teilbilder zum kombinierten Bild zusammen</source>
        <translation>Combines up to three views into the combined picture</translation>
    </message>
    <message>
        <source>--left DATEI</source>
        <translation>--left FILE</translation>
    </message>
    <message>
        <source>das linke Teilbild (JPEG, HEIC, TIFF oder PNG)</source>
        <translation>the left view (JPEG, HEIC, TIFF or PNG)</translation>
    </message>
    <message>
        <source>--middle DATEI</source>
        <translation>--middle FILE</translation>
    </message>
    <message>
        <source>das mittlere Teilbild; bei single das eine Bild</source>
        <translation>the middle view; with single, the one picture</translation>
    </message>
    <message>
        <source>--right DATEI</source>
        <translation>--right FILE</translation>
    </message>
    <message>
        <source>das rechte Teilbild</source>
        <translation>the right view</translation>
    </message>
    <message>
        <source>--arrangement row|stacked|single</source>
        <translation>--arrangement row|stacked|single</translation>
    </message>
    <message>
        <source>row: nebeneinander (ohne Angabe); stacked: links und rechts übereinander neben der Mitte; single: nur ein Bild</source>
        <translation>row: side by side (default); stacked: left and right one above the other beside the middle; single: only one picture</translation>
    </message>
    <message>
        <source>--adapt yes|no</source>
        <translation>--adapt yes|no</translation>
    </message>
    <message>
        <source>&quot;immer Höhe ausgleichen&quot;: yes (ohne Angabe) oder no</source>
        <translation>&quot;Always match heights&quot;: yes (default) or no</translation>
    </message>
    <message>
        <source>--max-edge N</source>
        <translation>--max-edge N</translation>
    </message>
    <message>
        <source>die eingestellte Ausgabebreite in Bildpunkten, ohne Angabe 640; ein Gesamtbild, das nicht mindestens 100 breiter ist, wird abgelehnt</source>
        <translation>the output width set, in pixels, 640 if not given; a combined picture that is not at least 100 wider is refused</translation>
    </message>
    <message>
        <source>--yes</source>
        <translation>--yes</translation>
    </message>
    <message>
        <source>beantwortet die Fragen des Programms mit Ja (ohne: Nein); Fragen und Meldungen stehen mit der Antwort auf der Fehlerausgabe</source>
        <translation>answers the program&apos;s questions with yes (without it: no); questions and messages are printed with the answer on standard error</translation>
    </message>
    <message>
        <source>wohin das kombinierte Bild geschrieben wird (eine vorhandene Datei wird ersetzt); ohne Angabe wird es nur zusammengesetzt</source>
        <translation>where the combined picture is written (an existing file is replaced); if not given, it is only composed</translation>
    </message>
    <message>
        <source>BREITExHÖHE des kombinierten Bildes und die Breite des linken Teils (für export --anchor). Lehnt das Programm das Zusammensetzen ab, endet es mit Code 3.</source>
        <translation>WIDTHxHEIGHT of the combined picture and the width of the left part (for export --anchor). If the program refuses to compose, it exits with code 3.</translation>
    </message>
    <message>
        <source>thumbs VERZEICHNIS --size N [--out ZIEL]</source>
        <translation>thumbs FOLDER --size N [--out TARGET]</translation>
    </message>
    <message>
        <source>Macht die Miniaturbilder eines Verzeichnisses wie die Übersichten</source>
        <translation>Makes the thumbnails of a folder like the overviews</translation>
    </message>
    <message>
        <source>VERZEICHNIS</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>das Verzeichnis; gelesen werden seine .jpg-Dateien</source>
        <translation>the folder; its .jpg files are read</translation>
    </message>
    <message>
        <source>--size N</source>
        <translation>--size N</translation>
    </message>
    <message>
        <source>Kantenlänge der Miniaturbilder in Bildpunkten, 1 bis 4096</source>
        <translation>edge length of the thumbnails in pixels, 1 to 4096</translation>
    </message>
    <message>
        <source>--out ZIEL</source>
        <translation>--out TARGET</translation>
    </message>
    <message>
        <source>Verzeichnis, in das jedes Miniaturbild als NAME.png geschrieben wird (es wird angelegt); heißen Bilder bis auf Groß- und Kleinschreibung gleich, erhalten die späteren NAME (2).png, NAME (3).png ...; ohne Angabe werden sie nur erzeugt</source>
        <translation>folder into which every thumbnail is written as NAME.png (it is created); if picture names differ only in upper and lower case, the later ones get NAME (2).png, NAME (3).png ...; if not given, they are only created</translation>
    </message>
    <message>
        <source>die Zahl der erzeugten Miniaturbilder. Ein Bild, das sich nicht lesen lässt, wird auf der Fehlerausgabe gemeldet (Code 1).</source>
        <translation>the number of thumbnails created. A picture that cannot be read is reported on standard error (code 1).</translation>
    </message>
    <message>
        <source>crop DATEI --rect L,T,R,B --out ZIEL.jpg</source>
        <translation>crop FILE --rect L,T,R,B --out TARGET.jpg</translation>
    </message>
    <message>
        <source>Schneidet ein Rechteck aus einem Bild wie &quot;Ausschnitt speichern&quot;</source>
        <translation>Cuts a rectangle out of a picture like &quot;Save crop&quot;</translation>
    </message>
    <message>
        <source>--rect L,T,R,B</source>
        <translation>--rect L,T,R,B</translation>
    </message>
    <message>
        <source>das Rechteck in Bildpunkten: links, oben, rechts, unten; rechts und unten ausschließlich, 0,0 ist die linke obere Ecke</source>
        <translation>the rectangle in pixels: left, top, right, bottom; right and bottom exclusive, 0,0 is the top left corner</translation>
    </message>
    <message>
        <source>das Teilbild, das geschrieben wird (JPEG-Qualität 100; eine vorhandene Datei wird ersetzt)</source>
        <translation>the view to write (JPEG quality 100; an existing file is replaced)</translation>
    </message>
    <message>
        <source>ZIEL.jpg: BREITExHÖHE des Teilbilds. Ein Rechteck, das nicht ganz im Bild liegt, wird abgelehnt (Code 3).</source>
        <translation>TARGET.jpg: WIDTHxHEIGHT of the view. A rectangle that does not lie entirely within the picture is refused (code 3).</translation>
    </message>
    <message>
        <source>calibrate DATEI --px-per-mm X | --remove</source>
        <translation>calibrate FILE --px-per-mm X | --remove</translation>
    </message>
    <message>
        <source>Legt den Maßstab eines Teilbilds fest wie &quot;Maßstab festlegen&quot;</source>
        <translation>Sets the scale of a view like &quot;Set scale&quot;</translation>
    </message>
    <message>
        <source>das Teilbild (JPEG); es wird ersetzt</source>
        <translation>the view (JPEG); it is replaced</translation>
    </message>
    <message>
        <source>--px-per-mm X</source>
        <translation>--px-per-mm X</translation>
    </message>
    <message>
        <source>--remove</source>
        <translation>--remove</translation>
    </message>
    <message>
        <source>entfernt den Maßstab</source>
        <translation>removes the scale</translation>
    </message>
    <message>
        <source>DATEI: X Pixel/mm, oder DATEI: ohne Maßstab. Das Bild selbst bleibt unverändert; der Maßstab steht in seinen Metadaten (XMP).</source>
        <translation>FILE: X Pixel/mm, or FILE: no scale. The picture itself stays unchanged; the scale is stored in its metadata (XMP).</translation>
    </message>
    <message>
        <source>--edge N</source>
        <translation>--edge N</translation>
    </message>
    <message>
        <source>die Ausgabebreite: ist eine Seite länger als N Bildpunkte, wird das Bild so verkleinert, dass die längere N misst (das Programm: 640 oder 525)</source>
        <translation>the output width: if a side is longer than N pixels, the picture is reduced so that the longer side measures N (the program: 640 or 525)</translation>
    </message>
    <message>
        <source>--limit KB</source>
        <translation>--limit KB</translation>
    </message>
    <message>
        <source>die Größengrenze in KB (1024 Bytes): gespeichert wird die höchste JPEG-Qualität, deren Datei passt (die nächsthöhere passt nicht); 0 heißt ohne Grenze (Qualität 90). Das Programm bietet 80, 120, 200 und 0.</source>
        <translation>the size limit in KB (1024 bytes): the highest JPEG quality whose file fits is saved (the next higher one does not fit); 0 means no limit (quality 90). The program offers 80, 120, 200 and 0.</translation>
    </message>
    <message>
        <source>--steps</source>
        <translation>--steps</translation>
    </message>
    <message>
        <source>sucht die Qualität wie früher: 90, 85, ... bis 5 mit den Standardtabellen, bis die Datei passt (im Programm: &quot;Qualität in Fünferschritten suchen&quot;)</source>
        <translation>searches the quality the old way: 90, 85, ... down to 5 with the standard tables until the file fits (in the program: &quot;Search quality in steps of five&quot;)</translation>
    </message>
    <message>
        <source>--copyright TEXT</source>
        <translation>--copyright TEXT</translation>
    </message>
    <message>
        <source>die Copyright-Zeile, die unten ins Bild gestempelt wird und in den Metadaten der Datei steht (EXIF, XMP); ohne Angabe oder leer: kein Stempel. Ein Bild, das schon gespeichert wurde (es trägt die Marke des Programms), wird nie ein zweites Mal gestempelt</source>
        <translation>the copyright line that is stamped at the bottom of the picture and stored in the file&apos;s metadata (EXIF, XMP); if not given or empty: no stamp. A picture that has already been saved (it carries the program&apos;s mark) is never stamped a second time</translation>
    </message>
    <message>
        <source>--anchor X0</source>
        <translation>--anchor X0</translation>
    </message>
    <message>
        <source>wo im unverkleinerten Bild der Stempel beginnt: die Breite des linken Teils, wie compose sie ausgibt; ohne Angabe 0 (linker Rand)</source>
        <translation>where in the unreduced picture the stamp begins: the width of the left part, as compose prints it; 0 if not given (left edge)</translation>
    </message>
    <message>
        <source>--full-decode</source>
        <translation>--full-decode</translation>
    </message>
    <message>
        <source>dekodiert das ganze Bild, statt gleich verkleinert (zum Vergleich der Zeiten; das Ergebnis ist dasselbe)</source>
        <translation>decodes the whole picture instead of reducing it right away (to compare the times; the result is the same)</translation>
    </message>
    <message>
        <source>export DATEI --edge 640|525 --limit 80|120|200|0 [--copyright TEXT] [--anchor X0] --out ZIEL.jpg</source>
        <translation>export FILE --edge 640|525 --limit 80|120|200|0 [--copyright TEXT] [--anchor X0] --out TARGET.jpg</translation>
    </message>
    <message>
        <source>Verkleinert und stempelt ein Bild innerhalb der Größengrenze</source>
        <translation>Reduces and stamps a picture within the size limit</translation>
    </message>
    <message>
        <source>das kombinierte Bild (JPEG) oder ein Foto (JPEG, HEIC, TIFF oder PNG)</source>
        <translation>the combined picture (JPEG) or a photo (JPEG, HEIC, TIFF or PNG)</translation>
    </message>
    <message>
        <source>die Datei, die geschrieben wird (eine vorhandene wird ersetzt)</source>
        <translation>the file to write (an existing one is replaced)</translation>
    </message>
    <message>
        <source>BREITExHÖHE QUALITÄT BYTES des geschriebenen Bildes, dann für jeden eingezeichneten Maßstab (ein Teilbild mit festgelegtem Maßstab, siehe calibrate) eine Zeile &quot;Maßstab : L mm = N Pixel bei X,Y&quot; (linkes Ende, oberste Zeile des Balkens). Ist die Größengrenze auch mit der niedrigsten Qualität (1, mit --steps 5) nicht zu erreichen, wird nichts geschrieben (Code 3).</source>
        <translation>WIDTHxHEIGHT QUALITY BYTES of the written picture, then for every drawn scale (a view with a set scale, see calibrate) a line &quot;Scale : L mm = N pixels at X,Y&quot; (left end, top row of the bar). If the size limit cannot be reached even at the lowest quality (1, with --steps 5), nothing is written (code 3).</translation>
    </message>
    <message>
        <source>save DATEI --outdir VERZ --alias A --genus G [--species S] [--locality L] [--size Z] --edge ... --limit ... [--copyright TEXT] [--anchor X0]</source>
        <translation>save FILE --outdir DIR --alias A --genus G [--species S] [--locality L] [--size Z] --edge ... --limit ... [--copyright TEXT] [--anchor X0]</translation>
    </message>
    <message>
        <source>Exportiert ein Bild und speichert es wie &quot;Bild speichern&quot;</source>
        <translation>Exports a picture and saves it like &quot;Save picture&quot;</translation>
    </message>
    <message>
        <source>das kombinierte Bild (JPEG)</source>
        <translation>the combined picture (JPEG)</translation>
    </message>
    <message>
        <source>--outdir VERZ</source>
        <translation>--outdir DIR</translation>
    </message>
    <message>
        <source>das Ausgabeverzeichnis</source>
        <translation>the output folder</translation>
    </message>
    <message>
        <source>--alias A</source>
        <translation>--alias A</translation>
    </message>
    <message>
        <source>der Petrovia-Alias, mit dem der Name beginnt; darf leer sein (--alias &quot;&quot;), wie im Programm</source>
        <translation>the Petrovia alias the name begins with; may be empty (--alias &quot;&quot;), as in the program</translation>
    </message>
    <message>
        <source>--genus G</source>
        <translation>--genus G</translation>
    </message>
    <message>
        <source>die Gattung</source>
        <translation>the genus</translation>
    </message>
    <message>
        <source>--species S</source>
        <translation>--species S</translation>
    </message>
    <message>
        <source>die Art; im Namen, wenn nicht leer</source>
        <translation>the species; in the name if not empty</translation>
    </message>
    <message>
        <source>--locality L</source>
        <translation>--locality L</translation>
    </message>
    <message>
        <source>der Fundort; im Namen, wenn nicht leer</source>
        <translation>the locality; in the name if not empty</translation>
    </message>
    <message>
        <source>--size Z</source>
        <translation>--size Z</translation>
    </message>
    <message>
        <source>die Größe; im Namen, wenn nicht leer</source>
        <translation>the size; in the name if not empty</translation>
    </message>
    <message>
        <source>der Pfad der gespeicherten Datei VERZ/A_G_[S_][L_][Z_]N.jpg mit der ersten freien Nummer N ab 0; eine vorhandene Datei wird nie ersetzt. Alias, Copyright und &quot;G S, L, Z&quot; stehen auch in den Metadaten der Datei; danach eine Zeile je eingezeichnetem Maßstab wie bei export. Ein Namensteil mit Verzeichnistrennzeichen, &quot;..&quot; oder einem in Dateinamen unzulässigen Zeichen wird abgelehnt (Code 3), ebenso eine unerreichbare Größengrenze.</source>
        <translation>the path of the saved file DIR/A_G_[S_][L_][Z_]N.jpg with the first free number N from 0; an existing file is never replaced. Alias, copyright and &quot;G S, L, Z&quot; are also stored in the file&apos;s metadata; then one line per drawn scale as with export. A part of the name with a folder separator, &quot;..&quot; or a character not allowed in file names is refused (code 3), as is a size limit out of reach.</translation>
    </message>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>triptona-cli: Die Qt-Plattform &quot;%1&quot; lässt sich nicht laden; ohne sie kann kein Text ins Bild gezeichnet werden.
</source>
        <translation>triptona-cli: The Qt platform &quot;%1&quot; cannot be loaded; without it no text can be drawn into the picture.
</translation>
    </message>
    <message>
        <source>triptona-cli: Qt meldet einen schweren Fehler.
</source>
        <translation>triptona-cli: Qt reports a fatal error.
</translation>
    </message>
    <message>
        <source>Qt meldet: %1</source>
        <translation>Qt reports: %1</translation>
    </message>
    <message>
        <source>Aufruf: triptona-cli BEFEHL [ARGUMENTE...]

Befehle:
</source>
        <translation>Usage: triptona-cli COMMAND [ARGUMENTS...]

Commands:
</translation>
    </message>
    <message>
        <source>
&quot;triptona-cli BEFEHL --help&quot; erklärt den Aufruf und die Optionen eines Befehls.
Rückgabewert: 0 erledigt, 1 fehlgeschlagen (Datei fehlt oder ist unlesbar,
Schreiben misslungen), 2 falscher Aufruf, 3 von den Regeln des Programms abgelehnt.
</source>
        <translation>
&quot;triptona-cli COMMAND --help&quot; explains the usage and options of a command.
Exit status: 0 done, 1 failed (file missing or unreadable,
writing failed), 2 wrong usage, 3 refused by the rules of the program.
</translation>
    </message>
    <message>
        <source>wie viele Bildpunkte einen Millimeter ausmachen (0,01 bis 10000, Komma oder Punkt)</source>
        <translation>how many pixels make one millimetre (0.01 to 10000, comma or point)</translation>
    </message>
</context>
<context>
    <name>Combine</name>
    <message>
        <source>Gesamtbildbreite (%1 Pixel) geringer als eingestellte Ausgabebreite (%2).</source>
        <translation>Total picture width (%1 pixels) is less than the output width set (%2).</translation>
    </message>
    <message>
        <source>Der Bildhöhenunterschied (%1 Pixel; mehr als 30%) ist sehr groß.
Bilder trotzdem kombinieren ?</source>
        <translation>The difference in picture height (%1 pixels; more than 30%) is very large.
Combine the pictures anyway?</translation>
    </message>
    <message>
        <source>Bildhöhe unterschiedlich, soll sie angepasst werden ?</source>
        <translation>Picture heights differ, adjust them?</translation>
    </message>
    <message>
        <source>Kombinationsbild erstellt,
sollen die Teilbilder jetzt gelöscht werden ?</source>
        <translation>Combined picture created,
delete the views now?</translation>
    </message>
    <message>
        <source>Keine Teilbilder gefunden.</source>
        <translation>No views found.</translation>
    </message>
    <message>
        <source>Das linke Teilbild ist zu groß (%1).</source>
        <translation>The left view is too large (%1).</translation>
    </message>
    <message>
        <source>Das mittlere Teilbild ist zu groß (%1).</source>
        <translation>The middle view is too large (%1).</translation>
    </message>
    <message>
        <source>Das rechte Teilbild ist zu groß (%1).</source>
        <translation>The right view is too large (%1).</translation>
    </message>
    <message>
        <source>Das linke Teilbild wäre skaliert zu groß (%1).</source>
        <translation>The left view would be too large when scaled (%1).</translation>
    </message>
    <message>
        <source>Das mittlere Teilbild wäre skaliert zu groß (%1).</source>
        <translation>The middle view would be too large when scaled (%1).</translation>
    </message>
    <message>
        <source>Das rechte Teilbild wäre skaliert zu groß (%1).</source>
        <translation>The right view would be too large when scaled (%1).</translation>
    </message>
    <message>
        <source>Das kombinierte Bild wäre zu groß (%1).</source>
        <translation>The combined picture would be too large (%1).</translation>
    </message>
    <message>
        <source> -&gt; Ja</source>
        <translation> -&gt; yes</translation>
    </message>
    <message>
        <source> -&gt; Nein</source>
        <translation> -&gt; no</translation>
    </message>
    <message>
        <source>Unbekannte Anordnung: %1</source>
        <translation>Unknown arrangement: %1</translation>
    </message>
    <message>
        <source>--adapt erwartet yes oder no</source>
        <translation>--adapt expects yes or no</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht in den Arbeitsordner kopiert werden. %2</source>
        <translation>File &quot;%1&quot; cannot be copied to the working folder. %2</translation>
    </message>
    <message>
        <source>Kein Arbeitsordner in &quot;%1&quot;: %2</source>
        <translation>No working folder in &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Arbeitsordner kann nicht angelegt werden. %1</source>
        <translation>Working folder cannot be created. %1</translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Nicht genügend Arbeitsspeicher</source>
        <translation>Not enough memory</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Das System kann den angegebenen Pfad nicht finden.</source>
        <translation>The system cannot find the path specified.</translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Ordner.</source>
        <translation>Part of the path is not a folder.</translation>
    </message>
    <message>
        <source>Das Dateisystem kann keine Datei anlegen, ohne eine vorhandene Datei gleichen Namens zu ersetzen.</source>
        <translation>The file system cannot create a file without replacing an existing file of the same name.</translation>
    </message>
    <message>
        <source>Nicht genügend Speicherplatz auf dem Datenträger.</source>
        <translation>There is not enough space on the disk.</translation>
    </message>
    <message>
        <source>Das Medium ist schreibgeschützt.</source>
        <translation>The media is write protected.</translation>
    </message>
    <message>
        <source>Zugriff verweigert.</source>
        <translation>Access is denied.</translation>
    </message>
    <message>
        <source>Der Dateiname oder die Erweiterung ist zu lang.</source>
        <translation>The filename or extension is too long.</translation>
    </message>
    <message>
        <source>Das System kann die angegebene Datei nicht finden.</source>
        <translation>The system cannot find the file specified.</translation>
    </message>
    <message>
        <source>Unter diesem Namen liegt ein Ordner.</source>
        <translation>There is a folder with this name.</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geschrieben werden. %2</source>
        <translation>File &quot;%1&quot; cannot be written. %2</translation>
    </message>
    <message>
        <source>Unter diesem Namen liegt keine gewöhnliche Datei.</source>
        <translation>The item with this name is not a regular file.</translation>
    </message>
    <message>
        <source>Unter diesem Namen liegt eine Datei.</source>
        <translation>There is a file with this name.</translation>
    </message>
    <message>
        <source>Das System kann die angegebene Datei nicht finden</source>
        <translation>The system cannot find the file specified</translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Access is denied</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geöffnet werden. %2</source>
        <translation>File &quot;%1&quot; cannot be opened. %2</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht gelesen werden. %2</source>
        <translation>File &quot;%1&quot; cannot be read. %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine gewöhnliche Datei.</source>
        <translation>&quot;%1&quot; is not a regular file.</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Die Option --lang braucht einen Wert: de oder en.</source>
        <translation>The option --lang needs a value: de or en.</translation>
    </message>
    <message>
        <source>Unbekannte Sprache &quot;%1&quot; für --lang: de oder en.</source>
        <translation>Unknown language &quot;%1&quot; for --lang: de or en.</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>Ergebnis : wird berechnet ...</source>
        <translation>Result: calculating ...</translation>
    </message>
    <message>
        <source>Maßstab : %1 mm = %2 Pixel bei %3,%4</source>
        <translation>Scale : %1 mm = %2 pixels at %3,%4</translation>
    </message>
    <message>
        <source>Das Ausgabebild wäre zu groß (%1).</source>
        <translation>The output picture would be too large (%1).</translation>
    </message>
    <message>
        <source>Die Größenbeschränkung von %1 kB kann nicht eingehalten werden (kleinste erreichte Größe: %2 kB bei Qualität %3).
Das Bild wurde nicht gespeichert.</source>
        <translation>The size limit of %1 kB cannot be met (smallest size reached: %2 kB at quality %3).
The picture was not saved.</translation>
    </message>
    <message>
        <source>enthält ein Verzeichnistrennzeichen (&quot;%1&quot;)</source>
        <translation>contains a folder separator (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>enthält ein Steuerzeichen (Code %1)</source>
        <translation>contains a control character (code %1)</translation>
    </message>
    <message>
        <source>enthält ein unsichtbares Steuerzeichen (U+%1)</source>
        <translation>contains an invisible control character (U+%1)</translation>
    </message>
    <message>
        <source>enthält ein unsichtbares Zeichen (U+%1)</source>
        <translation>contains an invisible character (U+%1)</translation>
    </message>
    <message>
        <source>enthält das in Dateinamen unzulässige Zeichen &quot;%1&quot;</source>
        <translation>contains the character &quot;%1&quot;, which is not allowed in file names</translation>
    </message>
    <message>
        <source>macht den Namen unter Windows zum Gerät &quot;%1&quot;</source>
        <translation>turns the name into the Windows device &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; %3.
Das Bild wurde nicht gespeichert.</source>
        <translation>%1 &quot;%2&quot; %3.
The picture was not saved.</translation>
    </message>
    <message>
        <source>Der Petrovia-Alias</source>
        <translation>The Petrovia alias</translation>
    </message>
    <message>
        <source>Die Gattung</source>
        <translation>The genus</translation>
    </message>
    <message>
        <source>Die Art</source>
        <translation>The species</translation>
    </message>
    <message>
        <source>Der Fundort</source>
        <translation>The locality</translation>
    </message>
    <message>
        <source>Die Größe</source>
        <translation>The size</translation>
    </message>
    <message>
        <source>%1: kein freier Dateiname gefunden</source>
        <translation>%1: no free file name found</translation>
    </message>
    <message>
        <source>Ergebnis : %1x%2 Pixel, Grenze nicht erreichbar</source>
        <translation>Result: %1x%2 pixels, limit out of reach</translation>
    </message>
    <message>
        <source>Ergebnis : %1x%2 Pixel, %3 kB, Qualität %4</source>
        <translation>Result: %1x%2 pixels, %3 kB, quality %4</translation>
    </message>
    <message>
        <source>rechte Maustaste für Optionen</source>
        <translation>Right-click for options</translation>
    </message>
    <message>
        <source>Bild schärfen</source>
        <translation>Sharpen picture</translation>
    </message>
    <message>
        <source>Bild neu laden</source>
        <translation>Reload picture</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Vorschau (wie gespeichert)</source>
        <translation>Preview (as saved)</translation>
    </message>
    <message>
        <source>Leerzeichen</source>
        <translation>(space)</translation>
    </message>
    <message>
        <source>Ungültiges Zeichen %1 im Feld &quot;%2&quot; (nur &quot;a -&gt; z&quot;, &quot;A -&gt; Z&quot;, &quot;0 -&gt; 9&quot; und &quot;-&quot; erlaubt).</source>
        <translation>Invalid character %1 in the field &quot;%2&quot; (only &quot;a -&gt; z&quot;, &quot;A -&gt; Z&quot;, &quot;0 -&gt; 9&quot; and &quot;-&quot; allowed).</translation>
    </message>
    <message>
        <source>Dateiinformationen</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>Petrovia-Alias : </source>
        <translation>Petrovia alias: </translation>
    </message>
    <message>
        <source>Gattung : </source>
        <translation>Genus: </translation>
    </message>
    <message>
        <source>Art (optional) : </source>
        <translation>Species (optional): </translation>
    </message>
    <message>
        <source>Fundort : </source>
        <translation>Locality: </translation>
    </message>
    <message>
        <source>Größe in cm (optional) : </source>
        <translation>Size in cm (optional): </translation>
    </message>
    <message>
        <source>speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Gattung</source>
        <translation>Genus</translation>
    </message>
    <message>
        <source>Art</source>
        <translation>Species</translation>
    </message>
    <message>
        <source>Fundort</source>
        <translation>Locality</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Keine Gattung angegeben.</source>
        <translation>No genus given.</translation>
    </message>
    <message>
        <source>Kein Fundort angegeben.</source>
        <translation>No locality given.</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht im Ausgabeverzeichnis gespeichert werden:
%1</source>
        <translation>The picture could not be saved in the output folder:
%1</translation>
    </message>
    <message>
        <source>Kein Ausgabeverzeichnis eingestellt.</source>
        <translation>No output folder set.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Kein Bild vorhanden.</source>
        <translation>No picture available.</translation>
    </message>
    <message>
        <source>Bild gespeichert unter :
%1</source>
        <translation>Picture saved as:
%1</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>Bild zu groß: %1 x %2 Pixel (höchstens %3 Megapixel)</source>
        <translation>Picture too large: %1 x %2 pixels (at most %3 megapixels)</translation>
    </message>
    <message>
        <source>JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)</source>
        <translation>JPEG file is incomplete (the picture data is not enough for %1 x %2 pixels)</translation>
    </message>
    <message>
        <source>JPEG-Datei hat zu viele Scans (mehr als %1)</source>
        <translation>JPEG file has too many scans (more than %1)</translation>
    </message>
    <message>
        <source>JPEG-Kopf nicht in den ersten %1 KiB der Datei gefunden</source>
        <translation>JPEG header not found in the first %1 KiB of the file</translation>
    </message>
    <message>
        <source>JPEG mit %1 Bit je Farbkanal wird nicht unterstützt, nur 8 Bit (%2)</source>
        <translation>JPEG with %1 bits per colour channel is not supported, only 8 bits (%2)</translation>
    </message>
    <message>
        <source>JPEG-Datei ist unvollständig (%1)</source>
        <translation>JPEG file is incomplete (%1)</translation>
    </message>
    <message>
        <source>JPEG-Datei ist fehlerhaft (%1)</source>
        <translation>JPEG file is corrupt (%1)</translation>
    </message>
    <message>
        <source>PNG-Datei ist unvollständig (%1)</source>
        <translation>PNG file is incomplete (%1)</translation>
    </message>
    <message>
        <source>PNG-Datei ist fehlerhaft (%1)</source>
        <translation>PNG file is corrupt (%1)</translation>
    </message>
    <message>
        <source>sie endet vor ihrem Endblock &quot;IEND&quot;</source>
        <translation>it ends before its end chunk &quot;IEND&quot;</translation>
    </message>
    <message>
        <source>kein gültiger Block an Byte %1</source>
        <translation>no valid chunk at byte %1</translation>
    </message>
    <message>
        <source>Block &quot;%1&quot; mit unmöglicher Länge %2</source>
        <translation>chunk &quot;%1&quot; with impossible length %2</translation>
    </message>
    <message>
        <source>Block &quot;%1&quot; mit %2 Bytes reicht über das Dateiende hinaus</source>
        <translation>chunk &quot;%1&quot; with %2 bytes extends beyond the end of the file</translation>
    </message>
    <message>
        <source>%1 für %2 x %3 Pixel</source>
        <translation>%1 for %2 x %3 pixels</translation>
    </message>
    <message>
        <source>Ungültige Bildgröße %1 x %2 Pixel</source>
        <translation>Invalid picture size %1 x %2 pixels</translation>
    </message>
    <message>
        <source>Ungültiger Drehwinkel</source>
        <translation>Invalid rotation angle</translation>
    </message>
    <message>
        <source>Das gedrehte Bild wäre zu groß (%1).</source>
        <translation>The rotated picture would be too large (%1).</translation>
    </message>
    <message>
        <source>Der Ausschnitt enthält keine Bildpunkte</source>
        <translation>The crop contains no pixels</translation>
    </message>
    <message>
        <source>Text kann ohne QGuiApplication nicht gezeichnet werden</source>
        <translation>Text cannot be drawn without QGuiApplication</translation>
    </message>
    <message>
        <source>TIFF-Datei ist fehlerhaft</source>
        <translation>TIFF file is corrupt</translation>
    </message>
    <message>
        <source>TIFF-Datei ist fehlerhaft (%1)</source>
        <translation>TIFF file is corrupt (%1)</translation>
    </message>
    <message>
        <source>TIFF-Datei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)</source>
        <translation>TIFF file is incomplete (the picture data is not enough for %1 x %2 pixels)</translation>
    </message>
    <message>
        <source>TIFF-Bild dieser Art wird nicht unterstützt (%1)</source>
        <translation>TIFF picture of this kind is not supported (%1)</translation>
    </message>
    <message>
        <source>TIFF-Datei ist fehlerhaft (Kacheln von %1 x %2 Pixel in einem Bild von %3 x %4 Pixel)</source>
        <translation>TIFF file is corrupt (tiles of %1 x %2 pixels in a picture of %3 x %4 pixels)</translation>
    </message>
    <message>
        <source>Copyright, Alias und Angaben zum Fundstück konnten nicht in das Bild geschrieben werden (%1).</source>
        <translation>Copyright, alias and specimen details could not be written into the picture (%1).</translation>
    </message>
    <message>
        <source>keine JPEG-Datei</source>
        <translation>not a JPEG file</translation>
    </message>
    <message>
        <source>Speicher</source>
        <translation>memory</translation>
    </message>
    <message>
        <source>Die Daten sind kein lesbares Bild</source>
        <translation>The data is not a readable picture</translation>
    </message>
    <message>
        <source>HEIF-Datei überschreitet die Grenzen des Programms (%1; höchstens %2 Pixel je Seite)</source>
        <translation>HEIF file exceeds the program&apos;s limits (%1; at most %2 pixels per side)</translation>
    </message>
    <message>
        <source>Nicht genügend Arbeitsspeicher für das HEIF-Bild (%1)</source>
        <translation>Not enough memory for the HEIF picture (%1)</translation>
    </message>
    <message>
        <source>HEIF-Datei ist unvollständig (%1)</source>
        <translation>HEIF file is incomplete (%1)</translation>
    </message>
    <message>
        <source>HEIF-Bild dieser Art wird nicht unterstützt (%1)</source>
        <translation>HEIF picture of this kind is not supported (%1)</translation>
    </message>
    <message>
        <source>HEIF-Datei ist fehlerhaft (%1)</source>
        <translation>HEIF file is corrupt (%1)</translation>
    </message>
    <message>
        <source>HEIF-Datei ist fehlerhaft (keine Bildgröße)</source>
        <translation>HEIF file is corrupt (no picture size)</translation>
    </message>
    <message>
        <source>Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, %3 x %4 Pixel im HEVC-Datenstrom)</source>
        <translation>Picture does not match its header (%1 x %2 pixels stated, %3 x %4 pixels in the HEVC stream)</translation>
    </message>
    <message>
        <source>Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, %3 x %4 Pixel im Kachelraster)</source>
        <translation>Picture does not match its header (%1 x %2 pixels stated, %3 x %4 pixels in the tile grid)</translation>
    </message>
    <message>
        <source>HEIF-Datei ist fehlerhaft (kein lesbares Bild)</source>
        <translation>HEIF file is corrupt (no readable picture)</translation>
    </message>
    <message>
        <source>JPEG kann nicht geschrieben werden (%1)</source>
        <translation>JPEG cannot be written (%1)</translation>
    </message>
    <message>
        <source>%1 x %2 Pixel; höchstens %3 Megapixel</source>
        <translation>%1 x %2 pixels; at most %3 megapixels</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; ist kein lesbares Bild</source>
        <translation>File &quot;%1&quot; is not a readable picture</translation>
    </message>
    <message>
        <source>Die Daten sind leer (0 Bytes)</source>
        <translation>The data is empty (0 bytes)</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; ist leer (0 Bytes)</source>
        <translation>File &quot;%1&quot; is empty (0 bytes)</translation>
    </message>
    <message>
        <source>Bilddatei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)</source>
        <translation>Picture file is incomplete (the picture data is not enough for %1 x %2 pixels)</translation>
    </message>
    <message>
        <source>Bild kann nicht gelesen werden (%1)</source>
        <translation>Picture cannot be read (%1)</translation>
    </message>
    <message>
        <source>Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, %3 x %4 Pixel gefunden)</source>
        <translation>Picture does not match its header (%1 x %2 pixels stated, %3 x %4 pixels found)</translation>
    </message>
    <message>
        <source>Farbprofil</source>
        <translation>Colour profile</translation>
    </message>
    <message>
        <source>Farbprofil &quot;%1&quot;</source>
        <translation>Colour profile &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1: sRGB, die Farben bleiben, wie sie sind</source>
        <translation>%1: sRGB, the colours stay as they are</translation>
    </message>
    <message>
        <source>%1: in sRGB umgerechnet</source>
        <translation>%1: converted to sRGB</translation>
    </message>
    <message>
        <source>Farbprofil nicht lesbar: nicht beachtet, das Bild gilt als sRGB</source>
        <translation>Colour profile unreadable: ignored, the picture is treated as sRGB</translation>
    </message>
    <message>
        <source>%1: passt nicht zu den Farben des Bildes, nicht beachtet</source>
        <translation>%1: does not match the colours of the picture, ignored</translation>
    </message>
    <message>
        <source>Die Copyrightangabe ist %1 Zeichen lang; höchstens %2 Zeichen sind möglich.</source>
        <translation>The copyright line is %1 characters long; at most %2 characters are possible.</translation>
    </message>
    <message>
        <source>Die Copyrightangabe enthält ein Steuerzeichen (Code %1).</source>
        <translation>The copyright line contains a control character (code %1).</translation>
    </message>
    <message>
        <source>Farbprofil: größer als %1 MB, nicht beachtet, das Bild gilt als sRGB</source>
        <translation>Colour profile: larger than %1 MB, ignored, the picture counts as sRGB</translation>
    </message>
    <message>
        <source>%1 Kacheln, höchstens %2</source>
        <translation>%1 tiles, at most %2</translation>
    </message>
    <message>
        <source>%1 Streifen, höchstens %2</source>
        <translation>%1 strips, at most %2</translation>
    </message>
    <message>
        <source>%1: bei Bildern dieser Art nicht angewandt, die Farben werden ohne Profil umgerechnet</source>
        <translation>%1: not applied to pictures of this kind, the colours are converted without it</translation>
    </message>
    <message>
        <source>HEIF-Datei überschreitet die Grenzen des Programms (%1)</source>
        <translation>HEIF file exceeds the program&apos;s limits (%1)</translation>
    </message>
    <message>
        <source>mehr als %1 Boxen auf oberster Ebene</source>
        <translation>more than %1 boxes at the top level</translation>
    </message>
    <message>
        <source>%1 Elemente, höchstens %2</source>
        <translation>%1 items, at most %2</translation>
    </message>
    <message>
        <source>%1 Verweise zwischen Elementen, höchstens %2</source>
        <translation>%1 references between items, at most %2</translation>
    </message>
    <message>
        <source>mehr als %1 Boxen in den Metadaten</source>
        <translation>more than %1 boxes in the metadata</translation>
    </message>
    <message>
        <source>Box &quot;%1&quot; mit %2 Bytes, höchstens %3</source>
        <translation>box &quot;%1&quot; with %2 bytes, at most %3</translation>
    </message>
    <message>
        <source>HEIF-Datei ist fehlerhaft (die %1 Kacheln des Kachelrasters teilen sich ihre Bilddaten)</source>
        <translation>HEIF file is corrupt (the %1 tiles of the tile grid share their picture data)</translation>
    </message>
    <message>
        <source>HEIF-Datei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)</source>
        <translation>HEIF file is incomplete (the picture data is not enough for %1 x %2 pixels)</translation>
    </message>
    <message>
        <source>Bild zu groß: %1 x %2 Pixel mit 16 Bit je Farbwert (höchstens %3 Megapixel)</source>
        <translation>Picture too large: %1 x %2 pixels at 16 bits per colour value (at most %3 megapixels)</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>100x100 Pixel</source>
        <translation>100x100 pixels</translation>
    </message>
    <message>
        <source>150x150 Pixel</source>
        <translation>150x150 pixels</translation>
    </message>
    <message>
        <source>200x200 Pixel</source>
        <translation>200x200 pixels</translation>
    </message>
    <message>
        <source>250x250 Pixel</source>
        <translation>250x250 pixels</translation>
    </message>
    <message>
        <source>300x300 Pixel</source>
        <translation>300x300 pixels</translation>
    </message>
    <message>
        <source>640 Pixel (Posting)</source>
        <translation>640 pixels (posting)</translation>
    </message>
    <message>
        <source>525 Pixel (Galerie)</source>
        <translation>525 pixels (gallery)</translation>
    </message>
    <message>
        <source>&lt;   80 kb</source>
        <translation>&lt;   80 kb</translation>
    </message>
    <message>
        <source>&lt; 120 kb</source>
        <translation>&lt; 120 kb</translation>
    </message>
    <message>
        <source>&lt; 200 kb</source>
        <translation>&lt; 200 kb</translation>
    </message>
    <message>
        <source>keine Beschränkung</source>
        <translation>no limit</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist größer als 1 MB und wird nicht gelesen; Änderungen werden nicht gespeichert.</source>
        <translation>The settings file &quot;%1&quot; is larger than 1 MB and is not read; changes will not be saved.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; verweist auf &quot;%2&quot;, das keine Einstellungsdatei ist; Änderungen werden nicht gespeichert.</source>
        <translation>&quot;%1&quot; refers to &quot;%2&quot;, which is not a settings file; changes will not be saved.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist schreibgeschützt; Änderungen werden nicht gespeichert.</source>
        <translation>&quot;%1&quot; is write-protected; changes will not be saved.</translation>
    </message>
    <message>
        <source>In %1 kann nicht geschrieben werden</source>
        <translation>Cannot write to %1</translation>
    </message>
    <message>
        <source>In %1 kann nicht geschrieben werden: der Wert für &quot;%2&quot; enthält ein Steuerzeichen.</source>
        <translation>Cannot write to %1: the value for &quot;%2&quot; contains a control character.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; darf keinen Zeilenumbruch und kein anderes Steuerzeichen enthalten; die Eingabe wird nicht übernommen.</source>
        <translation>&quot;%1&quot; must not contain a line break or any other control character; the entry is not accepted.</translation>
    </message>
    <message>
        <source>Original - Verzeichnis</source>
        <translation>Originals folder</translation>
    </message>
    <message>
        <source>Original - Verzeichnis nicht gefunden.</source>
        <translation>Originals folder not found.</translation>
    </message>
    <message>
        <source>Ausgabe - Verzeichnis</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>Copyrightangabe im Bild</source>
        <translation>Copyright notice in the picture</translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation>Select Directory</translation>
    </message>
    <message>
        <source>Darstellung des kombinierten Bildes</source>
        <translation>Layout of the combined picture</translation>
    </message>
    <message>
        <source>Das Ausgangsverzeichnis in dem die Originale für die Bearbeitung gespeichert sind</source>
        <translation>The source folder in which the originals for editing are stored</translation>
    </message>
    <message>
        <source>Original - Verzeichnis : </source>
        <translation>Originals folder: </translation>
    </message>
    <message>
        <source>Das Ausgabeverzeichnis in dem die bearbeiteten Bilder gespeichert werden sollen</source>
        <translation>The output folder in which the edited pictures are to be saved</translation>
    </message>
    <message>
        <source>Ausgabe - Verzeichnis : </source>
        <translation>Output folder: </translation>
    </message>
    <message>
        <source>bestimmt die Größe für die Vorschaubilder des Original-, bzw. Ausgabeverzeichnis</source>
        <translation>Sets the size of the thumbnails in the originals and output overviews</translation>
    </message>
    <message>
        <source>Thumbnail Größe : </source>
        <translation>Thumbnail size: </translation>
    </message>
    <message>
        <source>Ihr Login-Name (Benutzername) auf der Petrovia-Webseite</source>
        <translation>Your login name (user name) on the Petrovia website</translation>
    </message>
    <message>
        <source>Petrovia-Alias : </source>
        <translation>Petrovia alias: </translation>
    </message>
    <message>
        <source>Optionale Copyrightangabe die in die bearbeiteten Bilder eingefügt wird</source>
        <translation>Optional copyright notice that is inserted into the edited pictures</translation>
    </message>
    <message>
        <source>Copyrightangabe im Bild : </source>
        <translation>Copyright notice in the picture: </translation>
    </message>
    <message>
        <source>Bilderanordnung :</source>
        <translation>Arrangement:</translation>
    </message>
    <message>
        <source>nur 1 Bild verarbeiten</source>
        <translation>Process only 1 picture</translation>
    </message>
    <message>
        <source>(1=linkes Teilbild;  2=mittleres Teilbild;  3=rechtes Teilbild, optional)</source>
        <translation>(1=left view;  2=middle view;  3=right view, optional)</translation>
    </message>
    <message>
        <source>immer Höhe ausgleichen</source>
        <translation>Always match heights</translation>
    </message>
    <message>
        <source>Unterschiedliche Höhe bei Teilbildern wird automatisch ausgeglichen</source>
        <translation>Different heights of the views are matched automatically</translation>
    </message>
    <message>
        <source>Ausgabeformat des kombinierten Bildes</source>
        <translation>Output format of the combined picture</translation>
    </message>
    <message>
        <source>max. Ausgabebreite/höhe : </source>
        <translation>Max. output width/height: </translation>
    </message>
    <message>
        <source>rechnet das kombinierte Bild automatisch auf die gewählte Größe herunter</source>
        <translation>Automatically scales the combined picture down to the selected size</translation>
    </message>
    <message>
        <source>max. Ausgabegröße (kB) : </source>
        <translation>Max. output size (kB): </translation>
    </message>
    <message>
        <source>Qualität in Fünferschritten suchen</source>
        <translation>Search quality in steps of five</translation>
    </message>
    <message>
        <source>sucht die JPEG-Qualität wie früher: erst 90, dann in Fünferschritten abwärts, bis das Bild in die Größe passt.
Ohne Haken wird die beste Qualität gesucht, die passt.</source>
        <translation>Searches for the JPEG quality the old way: first 90, then downwards in steps of five until the picture fits the size.
Unticked, the best quality that fits is searched for.</translation>
    </message>
    <message>
        <source>Maßstab einzeichnen</source>
        <translation>Draw scale bar</translation>
    </message>
    <message>
        <source>zeichnet für jedes Teilbild mit festgelegtem Maßstab einen Maßstabsbalken in das gespeicherte Bild</source>
        <translation>Draws a scale bar into the saved picture for every view with a set scale</translation>
    </message>
    <message>
        <source>&lt;h3 style=&apos;margin-bottom:2px&apos;&gt;Triptona 1.0&lt;/h3&gt;&lt;p style=&apos;margin-top:0&apos;&gt;&lt;b&gt;Petrovia-Edition&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Setzt bis zu drei Ansichten eines Fossils zu einem Bild zusammen, das den Vorgaben von Forum und Galerie der Petrovia entspricht.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Hinweis des Herstellers:&lt;/b&gt; Triptona wurde von Sammlern für Sammler geschrieben und wird ohne Gewähr bereitgestellt. Für verlorene oder beschädigte Bilder wird keine Haftung übernommen; bitte arbeiten Sie nur mit Kopien Ihrer Originale.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Nutzungsbedingungen:&lt;/b&gt; Triptona ist freie Software unter der GNU General Public License, Version 3 oder später: Mitglieder dürfen es frei nutzen, weitergeben und verändern, ohne jede Gewährleistung. Die Rechte an den bearbeiteten Bildern bleiben bei ihren Urhebern.&lt;/p&gt;</source>
        <translation>&lt;h3 style=&apos;margin-bottom:2px&apos;&gt;Triptona 1.0&lt;/h3&gt;&lt;p style=&apos;margin-top:0&apos;&gt;&lt;b&gt;Petrovia Edition&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Combines up to three views of a fossil into one picture that meets the requirements of the Petrovia forum and gallery.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Note from the makers:&lt;/b&gt; Triptona was written by collectors for collectors and is provided without warranty. No liability is accepted for lost or damaged pictures; please work only with copies of your originals.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Terms of use:&lt;/b&gt; Triptona is free software under the GNU General Public License, version 3 or later: members may use, share and modify it freely, without any warranty. The rights to the edited pictures remain with their authors.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>zu lang: %1 von höchstens %2 Zeichen, nicht übernommen</source>
        <translation>too long: %1 of at most %2 characters, not taken</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Triptona läuft bereits (Arbeitsbereich: %1, Sperrdatei: %2).</source>
        <translation>Triptona is already running (workspace: %1, lock file: %2).</translation>
    </message>
    <message>
        <source>Triptona kann nicht starten: die verwaiste Sperrdatei %1 kann nicht entfernt werden. %2</source>
        <translation>Triptona cannot start: the orphaned lock file %1 cannot be removed. %2</translation>
    </message>
    <message>
        <source>E/A-Fehler: der Ordner %1 kann nicht angelegt werden. %2</source>
        <translation>I/O error: the folder %1 cannot be created. %2</translation>
    </message>
    <message>
        <source>Bitte die Standardeinstellungen festlegen.</source>
        <translation>Please choose the default settings.</translation>
    </message>
    <message>
        <source>Ausgabeverzeichnis nicht gefunden.</source>
        <translation>Output folder not found.</translation>
    </message>
    <message>
        <source>Original - Verzeichnis nicht gefunden.</source>
        <translation>Originals folder not found.</translation>
    </message>
</context>
<context>
    <name>Views</name>
    <message>
        <source>Das Rechteck liegt außerhalb des Bildes (%1x%2)</source>
        <translation>The rectangle lies outside the picture (%1x%2)</translation>
    </message>
    <message>
        <source>Der Ausschnitt wäre zu groß (%1).</source>
        <translation>The crop would be too large (%1).</translation>
    </message>
    <message>
        <source>--rect braucht vier ganze Zahlen L,T,R,B</source>
        <translation>--rect needs four whole numbers L,T,R,B</translation>
    </message>
    <message>
        <source>Es gibt nichts rückgängig zu machen.</source>
        <translation>There is nothing to undo.</translation>
    </message>
    <message>
        <source>Es gibt nichts wiederherzustellen.</source>
        <translation>There is nothing to redo.</translation>
    </message>
    <message>
        <source>90 Grad links drehen</source>
        <translation>Rotate 90 degrees left</translation>
    </message>
    <message>
        <source>90 Grad rechts drehen</source>
        <translation>Rotate 90 degrees right</translation>
    </message>
    <message>
        <source>x Grad drehen</source>
        <translation>Rotate by x degrees</translation>
    </message>
    <message>
        <source>Ausschnitt bestimmen</source>
        <translation>Select crop</translation>
    </message>
    <message>
        <source>Ausschnitt speichern</source>
        <translation>Save crop</translation>
    </message>
    <message>
        <source>Bild neu laden</source>
        <translation>Reload picture</translation>
    </message>
    <message>
        <source>Bild löschen</source>
        <translation>Delete picture</translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>Maßstab festlegen</source>
        <translation>Set scale</translation>
    </message>
    <message>
        <source>Maßstab entfernen</source>
        <translation>Remove scale</translation>
    </message>
    <message>
        <source>Kein Bild markiert.</source>
        <translation>No picture selected.</translation>
    </message>
    <message>
        <source>Soll das linke Teilbild gelöscht werden ?</source>
        <translation>Delete the left view?</translation>
    </message>
    <message>
        <source>Soll das mittlere Teilbild gelöscht werden ?</source>
        <translation>Delete the middle view?</translation>
    </message>
    <message>
        <source>Soll das rechte Teilbild gelöscht werden ?</source>
        <translation>Delete the right view?</translation>
    </message>
    <message>
        <source>Neues Kombibild anlegen:
sollen alle Teilbilder und das kombinierte Bild gelöscht werden ?</source>
        <translation>New combined picture:
delete all views and the combined picture?</translation>
    </message>
    <message>
        <source>Bild drehen</source>
        <translation>Rotate picture</translation>
    </message>
    <message>
        <source>Gradangabe (Drehrichtung links = positiv / negativ = rechts) :</source>
        <translation>Angle in degrees (rotation to the left = positive / negative = to the right):</translation>
    </message>
    <message>
        <source>Ungütige Zahlenangabe</source>
        <translation>Invalid number</translation>
    </message>
    <message>
        <source>Die Linie misst %1 Pixel. Wie lang ist sie in Millimetern (0,1 bis 1000) ?</source>
        <translation>The line measures %1 pixels. How long is it in millimetres (0.1 to 1000)?</translation>
    </message>
    <message>
        <source>Bitte eine Länge von 0,1 bis 1000 mm angeben, mit Komma oder Punkt (z. B. 10 oder 2,5).</source>
        <translation>Please enter a length from 0.1 to 1000 mm, with a decimal comma or point (e.g. 10 or 2.5).</translation>
    </message>
    <message>
        <source>Messlinie : %1 Pixel</source>
        <translation>Measuring line: %1 pixels</translation>
    </message>
    <message>
        <source>relative Ausschnittshöhe &lt; 1200 Pixel, trotzdem übernehmen ?</source>
        <translation>Relative crop height &lt; 1200 pixels, accept anyway?</translation>
    </message>
    <message>
        <source>Bildbreite der beiden Teilbilder (%1 und %2 Pixel)
stark unterschiedlich. Trotzdem verarbeiten ?</source>
        <translation>The picture widths of the two views (%1 and %2 pixels)
differ greatly. Process anyway?</translation>
    </message>
    <message>
        <source>das linke</source>
        <translation>the left</translation>
    </message>
    <message>
        <source>das mittlere</source>
        <translation>the middle</translation>
    </message>
    <message>
        <source>das rechte</source>
        <translation>the right</translation>
    </message>
    <message>
        <source>%1 und %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>%1 Teilbild sind geladen, aber nicht gespeichert (Ausschnitt speichern).
Bilder trotzdem kombinieren ?</source>
        <translation>%1 views are loaded but not saved (Save crop).
Combine the pictures anyway?</translation>
    </message>
    <message>
        <source>%1 Teilbild ist geladen, aber nicht gespeichert (Ausschnitt speichern).
Bilder trotzdem kombinieren ?</source>
        <translation>%1 view is loaded but not saved (Save crop).
Combine the pictures anyway?</translation>
    </message>
    <message>
        <source>rechte Maustaste für Optionen</source>
        <translation>Right-click for options</translation>
    </message>
    <message>
        <source>entweder --px-per-mm X oder --remove angeben</source>
        <translation>give either --px-per-mm X or --remove</translation>
    </message>
    <message>
        <source>%1: ohne Maßstab</source>
        <translation>%1: no scale</translation>
    </message>
    <message>
        <source>--px-per-mm braucht eine Zahl von %1 bis %2</source>
        <translation>--px-per-mm needs a number from %1 to %2</translation>
    </message>
    <message>
        <source>%1 Pixel auf %2 mm ergeben %3 Pixel/mm; der Maßstab muss zwischen %4 und %5 Pixel/mm liegen.</source>
        <translation>%1 pixels over %2 mm make %3 pixels/mm; the scale must lie between %4 and %5 pixels/mm.</translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Übersicht Originalverzeichnis </source>
        <translation>Originals overview </translation>
    </message>
    <message>
        <source>linkes Teilbild  </source>
        <translation>left view  </translation>
    </message>
    <message>
        <source>mittleres Teilbild  </source>
        <translation>middle view  </translation>
    </message>
    <message>
        <source>rechtes Teilbild  </source>
        <translation>right view  </translation>
    </message>
    <message>
        <source>kombiniertes Bild </source>
        <translation>combined picture </translation>
    </message>
    <message>
        <source>Übersicht Ausgabeverzeichnis</source>
        <translation>Output overview</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>&amp;Größe anpassen</source>
        <translation>&amp;Fit to window</translation>
    </message>
    <message>
        <source>&amp;Originalgröße</source>
        <translation>&amp;Original size</translation>
    </message>
    <message>
        <source>Triptona 1.0 (Petrovia-Edition)</source>
        <extracomment>Glossary of the English translation: Teilbild = view (linkes, mittleres, rechtes Teilbild = left, middle, right view); Ausschnitt = crop; kombiniertes Bild, Kombibild = combined picture; Übersicht = overview; Verzeichnis = folder; Original - Verzeichnis = originals folder; Ausgabe - Verzeichnis = output folder; Gattung = genus; Art = species; Fundort = locality; Größe (of a specimen) = size; Maßstab = scale (Maßstabsbalken = scale bar); Miniaturbild, Thumbnail = thumbnail; Größengrenze, Größenbeschränkung = size limit; Ausgabebreite = output width; Stempel = stamp; Farbprofil = colour profile; Pixel = pixels. British spelling (colour). Petrovia, Posting and the forum&apos;s own names stay as they are.</extracomment>
        <translation>Triptona 1.0 (Petrovia Edition)</translation>
    </message>
    <message>
        <source>© Triptona-Entwickler, frei für Mitglieder der Petrovia-Gemeinschaft</source>
        <translation>© Triptona developers, free for members of the Petrovia community</translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>Bildgröße : </source>
        <translation>Picture size: </translation>
    </message>
    <message>
        <source>Ausschnittgröße : </source>
        <translation>Crop size: </translation>
    </message>
    <message>
        <source>Ausschnittgröße (relativ) : </source>
        <translation>Crop size (relative): </translation>
    </message>
    <message>
        <source>%1x%2 Pixel</source>
        <translation>%1x%2 pixels</translation>
    </message>
</context>
</TS>
