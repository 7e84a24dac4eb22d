~Version
 VERS. 2.0 :
 WRAP. YES :
~Well
 NULL. -999.25 :
~Curve
 DEPT.M :
 GR.API :
 SP.MV :
~A
1000.0
60.5 "-12
1000.5
61 -13
