' ============================================================
'  BEISPI08.BAS - WÅrfelstatistik mit Balkengrafik
'  Ein Beispielprogramm fÅr den Quelltext-Betrachter
'  (c) Glyphra-Team, frei verwendbar
' ============================================================
'
' Das Programm wÅrfelt mit zwei WÅrfeln, zÑhlt die Augensummen
' und zeigt die HÑufigkeiten als Balken im Textmodus. Danach
' sortiert es eine kleine Namensliste und gibt sie aus.
'
DECLARE SUB Titel (text$)
DECLARE SUB Wuerfeln (anzahl)
DECLARE SUB ZeigeBalken ()
DECLARE SUB ZeigeTabelle ()
DECLARE SUB SortiereNamen ()
DECLARE SUB ZeigeNamen ()
DECLARE FUNCTION Wurf ()
DECLARE FUNCTION Wiederholen (frage$)

DEFINT A-Z

CONST MAXSUMME = 12
CONST MINSUMME = 2
CONST BALKENBREITE = 50
CONST NAMENZAHL = 10

DIM SHARED haeufigkeit(MINSUMME TO MAXSUMME) AS LONG
DIM SHARED namen$(1 TO NAMENZAHL)
DIM SHARED gesamt AS LONG

' ------------------------------------------------------------
'  Hauptprogramm
' ------------------------------------------------------------
RANDOMIZE TIMER

DO
  CLS
  Titel "WÅrfelstatistik"
  PRINT
  INPUT "Wie oft soll gewÅrfelt werden (1-30000)"; anzahl
  IF anzahl < 1 THEN anzahl = 1
  IF anzahl > 30000 THEN anzahl = 30000

  Wuerfeln anzahl
  ZeigeBalken
  ZeigeTabelle
LOOP WHILE Wiederholen("Noch einmal wÅrfeln")

' Die Namensliste steht in den DATA-Zeilen am Ende.
RESTORE Namensliste
FOR i = 1 TO NAMENZAHL
  READ namen$(i)
NEXT i

CLS
Titel "Namen vor dem Sortieren"
ZeigeNamen
SortiereNamen
PRINT
Titel "Namen nach dem Sortieren"
ZeigeNamen

PRINT
PRINT "Ende des Beispiels. DrÅcken Sie eine Taste..."
DO: LOOP WHILE INKEY$ = ""
END

Namensliste:
DATA "Zacharias", "Anna", "Otto", "Berta", "Ida"
DATA "Martha", "Emil", "Gustav", "Ulrich", "Dora"

' ------------------------------------------------------------
'  Eine öberschrift mit einer Linie darunter
' ------------------------------------------------------------
SUB Titel (text$)
  COLOR 14, 0
  PRINT text$
  PRINT STRING$(LEN(text$), "=")
  COLOR 7, 0
END SUB

' ------------------------------------------------------------
'  Zwei WÅrfel werfen und die Summen zÑhlen
' ------------------------------------------------------------
SUB Wuerfeln (anzahl)
  FOR s = MINSUMME TO MAXSUMME
    haeufigkeit(s) = 0
  NEXT s
  gesamt = 0

  FOR n = 1 TO anzahl
    summe = Wurf + Wurf
    haeufigkeit(summe) = haeufigkeit(summe) + 1
    gesamt = gesamt + 1
    IF n MOD 1000 = 0 THEN LOCATE 5, 1: PRINT "GewÅrfelt:"; n
  NEXT n
END SUB

' ------------------------------------------------------------
'  Ein Wurf mit einem WÅrfel: 1 bis 6
' ------------------------------------------------------------
FUNCTION Wurf
  Wurf = INT(RND * 6) + 1
END FUNCTION

' ------------------------------------------------------------
'  Die HÑufigkeiten als waagerechte Balken
' ------------------------------------------------------------
SUB ZeigeBalken
  DIM groesste AS LONG

  groesste = 1
  FOR s = MINSUMME TO MAXSUMME
    IF haeufigkeit(s) > groesste THEN groesste = haeufigkeit(s)
  NEXT s

  PRINT
  FOR s = MINSUMME TO MAXSUMME
    laenge = haeufigkeit(s) * BALKENBREITE \ groesste
    PRINT USING "##: "; s;
    COLOR 10
    PRINT STRING$(laenge, 219);
    COLOR 7
    PRINT
  NEXT s
END SUB

' ------------------------------------------------------------
'  Die HÑufigkeiten als Tabelle mit Prozentwerten
' ------------------------------------------------------------
SUB ZeigeTabelle
  PRINT
  PRINT "Summe", "Anzahl", "Prozent", "erwartet"
  FOR s = MINSUMME TO MAXSUMME
    ' Es gibt 36 gleich wahrscheinliche WÅrfe, davon ergeben
    ' 6 - ABS(s - 7) die Summe s.
    erwartet! = (6 - ABS(s - 7)) / 36 * 100
    prozent! = haeufigkeit(s) / gesamt * 100
    PRINT s, haeufigkeit(s),
    PRINT USING "###.##"; prozent!;
    PRINT , 
    PRINT USING "###.##"; erwartet!
  NEXT s
END SUB

' ------------------------------------------------------------
'  Eine Frage, die mit J oder N beantwortet wird
' ------------------------------------------------------------
FUNCTION Wiederholen (frage$)
  PRINT
  PRINT frage$; " (J/N)? ";
  DO
    taste$ = UCASE$(INKEY$)
  LOOP UNTIL taste$ = "J" OR taste$ = "N"
  PRINT taste$
  Wiederholen = (taste$ = "J")
END FUNCTION

' ------------------------------------------------------------
'  Die Namen sortieren (EinfÅgen, fÅr kleine Listen genÅgt es)
' ------------------------------------------------------------
SUB SortiereNamen
  FOR i = 2 TO NAMENZAHL
    merke$ = namen$(i)
    j = i - 1
    DO WHILE j >= 1
      IF namen$(j) <= merke$ THEN EXIT DO
      namen$(j + 1) = namen$(j)
      j = j - 1
    LOOP
    namen$(j + 1) = merke$
  NEXT i
END SUB

' ------------------------------------------------------------
'  Die Namen in Spalten zu je 14 Zeichen
' ------------------------------------------------------------
SUB ZeigeNamen
  FOR i = 1 TO NAMENZAHL
    PRINT namen$(i),
    IF i MOD 5 = 0 THEN PRINT
  NEXT i
END SUB

' ============================================================
'  Ende von BEISPI08.BAS
' ============================================================
