Dear Network Coordinator,

 I have read the network policy and agree to it's contents.
 I will also setup a node number as assigned to me for the exchange
 of echomail. 

My system Information is as follows 

ð System/BBS Name  : Some BBS
ð System Operator  : John Smith
ð Date of Birth    : 01/01/1960
ð Data Phone       : 1-214-555-1234
ð Voice Phone      : 1-214-555-4321
ð Mailing Address  :  
ð City State       : Dallas,TX
ð Zip              : 75201
ð Refered By       : 
ð Mailer Used      : FrontDoor  2.01
ð Mail Tosser      : Fmail

--- Nodapex v3.26 Nodapex 3.26 Copyright (C) 2026 The Nodapex Developers

,999,Some_BBS,Dallas_TX,John_Smith,1-214-555-1234,9600,H14,V32b,V42b,XA,CM,MO
