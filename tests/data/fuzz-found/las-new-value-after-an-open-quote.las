~Version
 VERS. 2.0 :
 WRAP. NO :
~Well
 NULL. -999.25 :
~Curve
 DEPT.M :
 GR.API :
 SP.MV :
~A
1000.0 60.5 -12
1000.5 61 "-13
1001.0 62 -14
