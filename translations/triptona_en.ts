<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Browse</name>
    <message>
        <source>thumbs: %1 ist kein Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>thumbs: %1 kann nicht angelegt werden. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: kein PNG erzeugt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechte Maustaste für Optionen-Menü</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Bild nicht angezeigt (Dateiname kein gültiges UTF-8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Bilder nicht angezeigt (Dateiname kein gültiges UTF-8)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Bild im %1 wird nicht angezeigt, da sein Dateiname kein gültiges UTF-8 ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Bilder im %2 werden nicht angezeigt, da ihr Dateiname kein gültiges UTF-8 ist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original - Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe - Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Bilder in diesem Verzeichnis gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in linkes Teilbild laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in mittleres Teilbild laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in rechtes Teilbild laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>neues Kombibild anlegen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Aufruf: triptona-cli </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Argumente und Optionen:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Option %1 braucht einen Wert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbekannte Option: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Überzähliges Argument: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es fehlt: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Option --%1 fehlt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Option --%1 braucht einen Wert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Option --%1 braucht eine ganze Zahl von %2 bis %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>probe DATEI...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liest Breite, Höhe, Dateigröße und Farbprofil aus dem Kopf von Fotos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DATEI...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ein oder mehrere Fotos (JPEG, HEIC, TIFF oder PNG); die Bildpunkte werden nicht dekodiert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>je Datei eine Zeile BREITExHÖHE BYTES DATEI (Breite und Höhe so, wie das Bild gezeigt wird, also nach der Drehung aus den EXIF-Daten). Trägt eine Datei ein Farbprofil, folgt eine eingerückte Zeile mit seinem Namen und damit, ob die Farben in sRGB umgerechnet werden. Eine unlesbare Datei wird auf der Fehlerausgabe gemeldet; die übrigen werden trotzdem gelesen (Code 1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DATEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>decode DATEI --out ZIEL.jpg [--quality Q]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dekodiert ein Bild und schreibt es wieder als JPEG-Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Foto (JPEG, HEIC, TIFF oder PNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--out ZIEL.jpg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die JPEG-Datei, die geschrieben wird (eine vorhandene wird ersetzt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--quality Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-Qualität von 1 bis 100; ohne Angabe 100</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BREITExHÖHE BYTES ZIEL.jpg der geschriebenen Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>compose [--left DATEI] [--middle DATEI] [--right DATEI]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>          [--arrangement row|stacked|single] [--adapt yes|no] [--max-edge N]
          [--yes] [--out ZIEL.jpg]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setzt bis zu drei Teilbilder zum kombinierten Bild zusammen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--left DATEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das linke Teilbild (JPEG, HEIC, TIFF oder PNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--middle DATEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das mittlere Teilbild; bei single das eine Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--right DATEI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das rechte Teilbild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--arrangement row|stacked|single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>row: nebeneinander (ohne Angabe); stacked: links und rechts übereinander neben der Mitte; single: nur ein Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--adapt yes|no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;immer Höhe ausgleichen&quot;: yes (ohne Angabe) oder no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--max-edge N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die eingestellte Ausgabebreite in Bildpunkten, ohne Angabe 640; ein Gesamtbild, das nicht mindestens 100 breiter ist, wird abgelehnt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>beantwortet die Fragen des Programms mit Ja (ohne: Nein); Fragen und Meldungen stehen mit der Antwort auf der Fehlerausgabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wohin das kombinierte Bild geschrieben wird (eine vorhandene Datei wird ersetzt); ohne Angabe wird es nur zusammengesetzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BREITExHÖHE des kombinierten Bildes und die Breite des linken Teils (für export --anchor). Lehnt das Programm das Zusammensetzen ab, endet es mit Code 3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>thumbs VERZEICHNIS --size N [--out ZIEL]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macht die Miniaturbilder eines Verzeichnisses wie die Übersichten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VERZEICHNIS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Verzeichnis; gelesen werden seine .jpg-Dateien</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--size N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kantenlänge der Miniaturbilder in Bildpunkten, 1 bis 4096</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--out ZIEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verzeichnis, in das jedes Miniaturbild als NAME.png geschrieben wird (es wird angelegt); heißen Bilder bis auf Groß- und Kleinschreibung gleich, erhalten die späteren NAME (2).png, NAME (3).png ...; ohne Angabe werden sie nur erzeugt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Zahl der erzeugten Miniaturbilder. Ein Bild, das sich nicht lesen lässt, wird auf der Fehlerausgabe gemeldet (Code 1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>crop DATEI --rect L,T,R,B --out ZIEL.jpg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schneidet ein Rechteck aus einem Bild wie &quot;Ausschnitt speichern&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--rect L,T,R,B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Rechteck in Bildpunkten: links, oben, rechts, unten; rechts und unten ausschließlich, 0,0 ist die linke obere Ecke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Teilbild, das geschrieben wird (JPEG-Qualität 100; eine vorhandene Datei wird ersetzt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZIEL.jpg: BREITExHÖHE des Teilbilds. Ein Rechteck, das nicht ganz im Bild liegt, wird abgelehnt (Code 3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>calibrate DATEI --px-per-mm X | --remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legt den Maßstab eines Teilbilds fest wie &quot;Maßstab festlegen&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Teilbild (JPEG); es wird ersetzt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--px-per-mm X</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wie viele Bildpunkte einen Millimeter ausmachen (größer als 0, Komma oder Punkt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entfernt den Maßstab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DATEI: X Pixel/mm, oder DATEI: ohne Maßstab. Das Bild selbst bleibt unverändert; der Maßstab steht in seinen Metadaten (XMP).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--edge N</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Ausgabebreite: ist eine Seite länger als N Bildpunkte, wird das Bild so verkleinert, dass die längere N misst (das Programm: 640 oder 525)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--limit KB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Größengrenze in KB (1024 Bytes): gespeichert wird die höchste JPEG-Qualität, deren Datei passt (die nächsthöhere passt nicht); 0 heißt ohne Grenze (Qualität 90). Das Programm bietet 80, 120, 200 und 0.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--steps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sucht die Qualität wie früher: 90, 85, ... bis 5 mit den Standardtabellen, bis die Datei passt (im Programm: &quot;Qualität in Fünferschritten suchen&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--copyright TEXT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Copyright-Zeile, die unten ins Bild gestempelt wird und in den Metadaten der Datei steht (EXIF, XMP); ohne Angabe oder leer: kein Stempel. Ein Bild, das schon gespeichert wurde (es trägt die Marke des Programms), wird nie ein zweites Mal gestempelt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--anchor X0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wo im unverkleinerten Bild der Stempel beginnt: die Breite des linken Teils, wie compose sie ausgibt; ohne Angabe 0 (linker Rand)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--full-decode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dekodiert das ganze Bild, statt gleich verkleinert (zum Vergleich der Zeiten; das Ergebnis ist dasselbe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>export DATEI --edge 640|525 --limit 80|120|200|0 [--copyright TEXT] [--anchor X0] --out ZIEL.jpg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verkleinert und stempelt ein Bild innerhalb der Größengrenze</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das kombinierte Bild (JPEG) oder ein Foto (JPEG, HEIC, TIFF oder PNG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Datei, die geschrieben wird (eine vorhandene wird ersetzt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BREITExHÖHE QUALITÄT BYTES des geschriebenen Bildes, dann für jeden eingezeichneten Maßstab (ein Teilbild mit festgelegtem Maßstab, siehe calibrate) eine Zeile &quot;Maßstab : L mm = N Pixel bei X,Y&quot; (linkes Ende, oberste Zeile des Balkens). Ist die Größengrenze auch mit der niedrigsten Qualität (1, mit --steps 5) nicht zu erreichen, wird nichts geschrieben (Code 3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save DATEI --outdir VERZ --alias A --genus G [--species S] [--locality L] [--size Z] --edge ... --limit ... [--copyright TEXT] [--anchor X0]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exportiert ein Bild und speichert es wie &quot;Bild speichern&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das kombinierte Bild (JPEG)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--outdir VERZ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das Ausgabeverzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--alias A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Petrovia-Alias, mit dem der Name beginnt; darf leer sein (--alias &quot;&quot;), wie im Programm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--genus G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Gattung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--species S</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Art; im Namen, wenn nicht leer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--locality L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Fundort; im Namen, wenn nicht leer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--size Z</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>die Größe; im Namen, wenn nicht leer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>der Pfad der gespeicherten Datei VERZ/A_G_[S_][L_][Z_]N.jpg mit der ersten freien Nummer N ab 0; eine vorhandene Datei wird nie ersetzt. Alias, Copyright und &quot;G S, L, Z&quot; stehen auch in den Metadaten der Datei; danach eine Zeile je eingezeichnetem Maßstab wie bei export. Ein Namensteil mit Verzeichnistrennzeichen, &quot;..&quot; oder einem in Dateinamen unzulässigen Zeichen wird abgelehnt (Code 3), ebenso eine unerreichbare Größengrenze.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbekannter Befehl: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>triptona-cli: Die Qt-Plattform &quot;%1&quot; lässt sich nicht laden; ohne sie kann kein Text ins Bild gezeichnet werden.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>triptona-cli: Qt meldet einen schweren Fehler.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt meldet: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aufruf: triptona-cli BEFEHL [ARGUMENTE...]

Befehle:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
&quot;triptona-cli BEFEHL --help&quot; erklärt den Aufruf und die Optionen eines Befehls.
Mit --lang de oder --lang en spricht es Deutsch oder Englisch, ohne Angabe die Sprache
des Systems.
Rückgabewert: 0 erledigt, 1 fehlgeschlagen (Datei fehlt oder ist unlesbar,
Schreiben misslungen), 2 falscher Aufruf, 3 von den Regeln des Programms abgelehnt.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Combine</name>
    <message>
        <source>Gesamtbildbreite (%1 Pixel) geringer als eingestellte Ausgabebreite (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Bildhöhenunterschied (%1 Pixel; mehr als 30%) ist sehr groß.
Bilder trotzdem kombinieren ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildhöhe unterschiedlich, soll sie angepasst werden ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kombinationsbild erstellt,
sollen die Teilbilder jetzt gelöscht werden ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Teilbilder gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das linke Teilbild ist zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das mittlere Teilbild ist zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das rechte Teilbild ist zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das linke Teilbild wäre skaliert zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das mittlere Teilbild wäre skaliert zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das rechte Teilbild wäre skaliert zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das kombinierte Bild wäre zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> -&gt; Ja</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> -&gt; Nein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbekannte Anordnung: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--adapt erwartet yes oder no</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht in den Arbeitsordner kopiert werden. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Arbeitsordner in &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arbeitsordner kann nicht angelegt werden. %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Nicht genügend Arbeitsspeicher</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Das System kann den angegebenen Pfad nicht finden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Ordner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Dateisystem kann keine Datei anlegen, ohne eine vorhandene Datei gleichen Namens zu ersetzen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genügend Speicherplatz auf dem Datenträger.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Medium ist schreibgeschützt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zugriff verweigert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Dateiname oder die Erweiterung ist zu lang.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das System kann die angegebene Datei nicht finden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unter diesem Namen liegt ein Ordner.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geschrieben werden. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unter diesem Namen liegt keine gewöhnliche Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unter diesem Namen liegt eine Datei.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das System kann die angegebene Datei nicht finden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht geöffnet werden. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; kann nicht gelesen werden. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine gewöhnliche Datei.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Die Option --lang braucht einen Wert: de oder en.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbekannte Sprache &quot;%1&quot; für --lang: de oder en.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>Bestätigung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>Ergebnis : wird berechnet ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maßstab : %1 mm = %2 Pixel bei %3,%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Ausgabebild wäre zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Größenbeschränkung von %1 kB kann nicht eingehalten werden (kleinste erreichte Größe: %2 kB bei Qualität %3).
Das Bild wurde nicht gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält ein Verzeichnistrennzeichen (&quot;%1&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält ein Steuerzeichen (Code %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält ein unsichtbares Steuerzeichen (U+%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält ein unsichtbares Zeichen (U+%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>enthält das in Dateinamen unzulässige Zeichen &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macht den Namen unter Windows zum Gerät &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; %3.
Das Bild wurde nicht gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Petrovia-Alias</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Gattung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Art</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Fundort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: kein freier Dateiname gefunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnis : %1x%2 Pixel, Grenze nicht erreichbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ergebnis : %1x%2 Pixel, %3 kB, Qualität %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechte Maustaste für Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild schärfen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild neu laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorschau (wie gespeichert)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Leerzeichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungültiges Zeichen %1 im Feld &quot;%2&quot; (nur &quot;a -&gt; z&quot;, &quot;A -&gt; Z&quot;, &quot;0 -&gt; 9&quot; und &quot;-&quot; erlaubt).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dateiinformationen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Petrovia-Alias : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gattung : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Art (optional) : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fundort : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe in cm (optional) : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abbruch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gattung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Art</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fundort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Größe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keine Gattung angegeben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Fundort angegeben.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Bild konnte nicht im Ausgabeverzeichnis gespeichert werden:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Ausgabeverzeichnis eingestellt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Bild vorhanden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild gespeichert unter :
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>Bild zu groß: %1 x %2 Pixel (höchstens %3 Megapixel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-Datei hat zu viele Scans (mehr als %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-Kopf nicht in den ersten %1 KiB der Datei gefunden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG mit %1 Bit je Farbkanal wird nicht unterstützt, nur 8 Bit (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-Datei ist unvollständig (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG-Datei ist fehlerhaft (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG-Datei ist unvollständig (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG-Datei ist fehlerhaft (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sie endet vor ihrem Endblock &quot;IEND&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kein gültiger Block an Byte %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block &quot;%1&quot; mit unmöglicher Länge %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block &quot;%1&quot; mit %2 Bytes reicht über das Dateiende hinaus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 für %2 x %3 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungültige Bildgröße %1 x %2 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungültiger Drehwinkel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das gedrehte Bild wäre zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ausschnitt enthält keine Bildpunkte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text kann ohne QGuiApplication nicht gezeichnet werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF-Datei ist fehlerhaft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF-Datei ist fehlerhaft (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF-Datei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF-Bild dieser Art wird nicht unterstützt (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIFF-Datei ist fehlerhaft (Kacheln von %1 x %2 Pixel in einem Bild von %3 x %4 Pixel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright, Alias und Angaben zum Fundstück konnten nicht in das Bild geschrieben werden (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine JPEG-Datei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speicher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Daten sind kein lesbares Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIF-Datei überschreitet die Grenzen des Programms (%1; höchstens %2 Pixel je Seite)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicht genügend Arbeitsspeicher für das HEIF-Bild (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIF-Datei ist unvollständig (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIF-Bild dieser Art wird nicht unterstützt (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIF-Datei ist fehlerhaft (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIF-Datei ist fehlerhaft (keine Bildgröße)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, %3 x %4 Pixel im HEVC-Datenstrom)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, %3 x %4 Pixel im Kachelraster)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEIF-Datei ist fehlerhaft (kein lesbares Bild)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG kann nicht geschrieben werden (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 x %2 Pixel; höchstens %3 Megapixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; ist kein lesbares Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Daten sind leer (0 Bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; ist leer (0 Bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilddatei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild kann nicht gelesen werden (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, %3 x %4 Pixel gefunden)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbprofil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbprofil &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: sRGB, die Farben bleiben, wie sie sind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: in sRGB umgerechnet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbprofil nicht lesbar: nicht beachtet, das Bild gilt als sRGB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: passt nicht zu den Farben des Bildes, nicht beachtet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Farbprofil: zu groß, um es aus den Kopfdaten zu lesen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>100x100 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>150x150 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>200x200 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>250x250 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>300x300 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>640 Pixel (Posting)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>525 Pixel (Galerie)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;   80 kb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; 120 kb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt; 200 kb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keine Beschränkung</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Einstellungsdatei &quot;%1&quot; ist größer als 1 MB und wird nicht gelesen; Änderungen werden nicht gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; verweist auf &quot;%2&quot;, das keine Einstellungsdatei ist; Änderungen werden nicht gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist schreibgeschützt; Änderungen werden nicht gespeichert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In %1 kann nicht geschrieben werden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In %1 kann nicht geschrieben werden: der Wert für &quot;%2&quot; enthält ein Steuerzeichen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; darf keinen Zeilenumbruch und kein anderes Steuerzeichen enthalten; die Eingabe wird nicht übernommen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original - Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original - Verzeichnis nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe - Verzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyrightangabe im Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Darstellung des kombinierten Bildes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Ausgangsverzeichnis in dem die Originale für die Bearbeitung gespeichert sind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original - Verzeichnis : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Das Ausgabeverzeichnis in dem die bearbeiteten Bilder gespeichert werden sollen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabe - Verzeichnis : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bestimmt die Größe für die Vorschaubilder des Original-, bzw. Ausgabeverzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thumbnail Größe : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ihr Login-Name (Benutzername) auf der Petrovia-Webseite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Petrovia-Alias : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optionale Copyrightangabe die in die bearbeiteten Bilder eingefügt wird</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyrightangabe im Bild : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bilderanordnung :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nur 1 Bild verarbeiten</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(1=linkes Teilbild;  2=mittleres Teilbild;  3=rechtes Teilbild, optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>immer Höhe ausgleichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unterschiedliche Höhe bei Teilbildern wird automatisch ausgeglichen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabeformat des kombinierten Bildes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max. Ausgabebreite/höhe : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechnet das kombinierte Bild automatisch auf die gewählte Größe herunter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max. Ausgabegröße (kB) : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualität in Fünferschritten suchen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sucht die JPEG-Qualität wie früher: erst 90, dann in Fünferschritten abwärts, bis das Bild in die Größe passt.
Ohne Haken wird die beste Qualität gesucht, die passt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maßstab einzeichnen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zeichnet für jedes Teilbild mit festgelegtem Maßstab einen Maßstabsbalken in das gespeicherte Bild</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;h3 style=&apos;margin-bottom:2px&apos;&gt;Triptona 1.0&lt;/h3&gt;&lt;p style=&apos;margin-top:0&apos;&gt;&lt;b&gt;Petrovia-Edition&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Setzt bis zu drei Ansichten eines Fossils zu einem Bild zusammen, das den Vorgaben von Forum und Galerie der Petrovia entspricht.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Hinweis des Herstellers:&lt;/b&gt; Triptona wurde von Sammlern für Sammler geschrieben und wird ohne Gewähr bereitgestellt. Für verlorene oder beschädigte Bilder wird keine Haftung übernommen; bitte arbeiten Sie nur mit Kopien Ihrer Originale.&lt;/p&gt;&lt;p&gt;&lt;b&gt;Nutzungsbedingungen:&lt;/b&gt; Triptona ist freie Software unter der GNU General Public License, Version 3 oder später: Mitglieder dürfen es frei nutzen, weitergeben und verändern, ohne jede Gewährleistung. Die Rechte an den bearbeiteten Bildern bleiben bei ihren Urhebern.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>Triptona läuft bereits (Arbeitsbereich: %1, Sperrdatei: %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triptona kann nicht starten: die verwaiste Sperrdatei %1 kann nicht entfernt werden. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E/A-Fehler: der Ordner %1 kann nicht angelegt werden. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte die Standardeinstellungen festlegen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausgabeverzeichnis nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Original - Verzeichnis nicht gefunden.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Views</name>
    <message>
        <source>Das Rechteck liegt außerhalb des Bildes (%1x%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Der Ausschnitt wäre zu groß (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--rect braucht vier ganze Zahlen L,T,R,B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es gibt nichts rückgängig zu machen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Es gibt nichts wiederherzustellen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 Grad links drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>90 Grad rechts drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x Grad drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnitt bestimmen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnitt speichern</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild neu laden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild löschen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rückgängig</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wiederherstellen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maßstab festlegen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maßstab entfernen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kein Bild markiert.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll das linke Teilbild gelöscht werden ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll das mittlere Teilbild gelöscht werden ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soll das rechte Teilbild gelöscht werden ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Neues Kombibild anlegen:
sollen alle Teilbilder und das kombinierte Bild gelöscht werden ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bild drehen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradangabe (Drehrichtung links = positiv / negativ = rechts) :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ungütige Zahlenangabe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Die Linie misst %1 Pixel. Wie lang ist sie in Millimetern (0,1 bis 1000) ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bitte eine Länge von 0,1 bis 1000 mm angeben, mit Komma oder Punkt (z. B. 10 oder 2,5).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Messlinie : %1 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>relative Ausschnittshöhe &lt; 1200 Pixel, trotzdem übernehmen ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bildbreite der beiden Teilbilder (%1 und %2 Pixel)
stark unterschiedlich. Trotzdem verarbeiten ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das linke</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das mittlere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>das rechte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 und %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Teilbild sind geladen, aber nicht gespeichert (Ausschnitt speichern).
Bilder trotzdem kombinieren ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Teilbild ist geladen, aber nicht gespeichert (Ausschnitt speichern).
Bilder trotzdem kombinieren ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechte Maustaste für Optionen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>entweder --px-per-mm X oder --remove angeben</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--px-per-mm braucht eine Zahl größer als 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: ohne Maßstab</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Window</name>
    <message>
        <source>Übersicht Originalverzeichnis </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>linkes Teilbild  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mittleres Teilbild  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rechtes Teilbild  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>kombiniertes Bild </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Übersicht Ausgabeverzeichnis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Größe anpassen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Originalgröße</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Triptona 1.0 (Petrovia-Edition)</source>
        <extracomment>Glossary of the English translation: Teilbild = view (linkes, mittleres, rechtes Teilbild = left, middle, right view); Ausschnitt = crop; kombiniertes Bild, Kombibild = combined picture; Übersicht = overview; Verzeichnis = folder; Original - Verzeichnis = originals folder; Ausgabe - Verzeichnis = output folder; Gattung = genus; Art = species; Fundort = locality; Größe (of a specimen) = size; Maßstab = scale (Maßstabsbalken = scale bar); Miniaturbild, Thumbnail = thumbnail; Größengrenze, Größenbeschränkung = size limit; Ausgabebreite = output width; Stempel = stamp; Farbprofil = colour profile; Pixel = pixels. British spelling (colour). Petrovia, Posting and the forum&apos;s own names stay as they are.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© Triptona-Entwickler, frei für Mitglieder der Petrovia-Gemeinschaft</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Workspace</name>
    <message>
        <source>Bildgröße : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnittgröße : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ausschnittgröße (relativ) : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1x%2 Pixel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
