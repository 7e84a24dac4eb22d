~Version
 VERS. 2.0 :
 WRAP. NO :
~Well
 NULL. -999.25 :
~Curve
 DEPT.M :
 SP.MV :
~A
1000,0  50,0  -20,1
1001,0  55,5  -42,0
